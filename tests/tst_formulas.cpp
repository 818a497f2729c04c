#include "statistikmodule.h"

#include <QTest>

#include <cmath>

using namespace StatistikModule;

namespace {
const double Z = 1.959963985;
}

class tst_Formulas : public QObject
{
    Q_OBJECT

private slots:
    // One table for the one-result formulas: name, result, expected.
    void scalar_data()
    {
        QTest::addColumn<double>("result");
        QTest::addColumn<double>("expected");

        QTest::newRow("SEMeasurement 15 .9") << SEMeasurement(15, 0.9) << 15 * std::sqrt(0.1);
        QTest::newRow("SEMeasurement rel 1") << SEMeasurement(15, 1) << 0.0;
        QTest::newRow("SEMeasurement rel 0") << SEMeasurement(15, 0) << 15.0;
        QTest::newRow("SEMeasurement rel 1.01") << SEMeasurement(15, 1.01) << -1.0;
        QTest::newRow("SEMeasurement rel -0.44") << SEMeasurement(15, -0.44) << 18.0;

        QTest::newRow("SEEstimation 15 .9") << SEEstimation(15, 0.9) << 4.5;
        QTest::newRow("SEEstimation rel 0") << SEEstimation(15, 0) << 0.0;
        QTest::newRow("SEEstimation rel 1") << SEEstimation(15, 1) << 0.0;
        QTest::newRow("SEEstimation rel .5") << SEEstimation(15, 0.5) << 7.5;
        QTest::newRow("SEEstimation rel 1.2") << SEEstimation(15, 1.2) << -1.0;
        QTest::newRow("SEEstimation rel -0.1") << SEEstimation(15, -0.1) << -1.0;

        QTest::newRow("TrueScore 110 .9 100") << TrueScoreEstimate(110, 0.9, 100) << 109.0;
        QTest::newRow("TrueScore rel 1") << TrueScoreEstimate(87, 1, 100) << 87.0;
        QTest::newRow("TrueScore rel 0") << TrueScoreEstimate(87, 0, 100) << 100.0;
        QTest::newRow("TrueScore ordinary -1") << TrueScoreEstimate(-1, 1, 0) << -1.0;

        QTest::newRow("SEDifference 4.5") << SEDifference(4.5) << std::sqrt(40.5);
        QTest::newRow("SEDifference 0") << SEDifference(0) << 0.0;
        QTest::newRow("SEDifference -1") << SEDifference(-1) << std::sqrt(2.0);
        QTest::newRow("SEDifference 1e200 does not overflow") << SEDifference(1e200) << 1.4142135623730951e200;
        QTest::newRow("SEDifference -1e-200 does not vanish") << SEDifference(-1e-200) << 1.4142135623730951e-200;

        QTest::newRow("Ratio 15 0") << Ratio(15, 0) << -1.0;
        QTest::newRow("Ratio -3 3") << Ratio(-3, 3) << -1.0;
        QTest::newRow("Ratio 15 6") << Ratio(15, 6) << 2.5;

        QTest::newRow("CritDiffMeasurement .9 .8") << CritDiffMeasurement(Z, 15, 0.9, 0.8) << Z * 15 * std::sqrt(0.3);
        QTest::newRow("CritDiffMeasurement 1 1") << CritDiffMeasurement(Z, 15, 1, 1) << 0.0;
        QTest::newRow("CritDiffMeasurement sum 2.1") << CritDiffMeasurement(Z, 15, 1.1, 1.0) << -1.0;
        QTest::newRow("CritDiffMeasurement -1 -1") << CritDiffMeasurement(Z, 15, -1, -1) << Z * 15 * 2;

        QTest::newRow("CritDiffTwoPersons .9") << CritDiffTwoPersons(Z, 15, 0.9) << Z * 15 * std::sqrt(0.2);
        QTest::newRow("CritDiffTwoPersons 1") << CritDiffTwoPersons(Z, 15, 1) << 0.0;
        QTest::newRow("CritDiffTwoPersons -1") << CritDiffTwoPersons(Z, 15, -1) << Z * 15 * 2;
        QTest::newRow("CritDiffTwoPersons 1.01") << CritDiffTwoPersons(Z, 15, 1.01) << -1.0;
        QTest::newRow("CritDiffTwoPersons -1.01") << CritDiffTwoPersons(Z, 15, -1.01) << -1.0;

        QTest::newRow("CritDiffEstimation .5") << CritDiffEstimation(Z, 15, 0.5) << Z * 15 * std::sqrt(0.75);
        QTest::newRow("CritDiffEstimation 1") << CritDiffEstimation(Z, 15, 1) << 0.0;
        QTest::newRow("CritDiffEstimation -1") << CritDiffEstimation(Z, 15, -1) << 0.0;
        QTest::newRow("CritDiffEstimation 0") << CritDiffEstimation(Z, 15, 0) << Z * 15;
        QTest::newRow("CritDiffEstimation 1.5") << CritDiffEstimation(Z, 15, 1.5) << -1.0;

        QTest::newRow("TauNormed 110 .81") << TauNormed(110, 0.81, 100) << 100 + 10 / 0.9;
        QTest::newRow("TauNormed 95 .64") << TauNormed(95, 0.64, 100) << 93.75;
        QTest::newRow("TauNormed rel 1") << TauNormed(95, 1, 100) << 95.0;
        QTest::newRow("TauNormed rel 0") << TauNormed(95, 0, 100) << -1.0;
        QTest::newRow("TauNormed rel -0.5") << TauNormed(95, -0.5, 100) << -1.0;

        const double t1 = TauNormed(110, 0.81, 100);
        const double t2 = 93.75;
        QTest::newRow("ZMeasurement") << ZMeasurement(t1, t2, 15, 0.81, 0.64)
                                      << (t1 - t2) / (15 * std::sqrt(0.19 / 0.81 + 0.36 / 0.64));
        QTest::newRow("ZMeasurement swapped") << ZMeasurement(t2, t1, 15, 0.81, 0.64)
                                              << -(t1 - t2) / (15 * std::sqrt(0.19 / 0.81 + 0.36 / 0.64));
        QTest::newRow("ZMeasurement equal") << ZMeasurement(t1, t1, 15, 0.81, 0.64) << 0.0;
        QTest::newRow("ZMeasurement rel1 0") << ZMeasurement(t1, t2, 15, 0, 0.64) << -1.0;
        QTest::newRow("ZMeasurement rel2 0") << ZMeasurement(t1, t2, 15, 0.81, 0) << -1.0;
        QTest::newRow("ZMeasurement both 1") << ZMeasurement(t1, t2, 15, 1, 1) << -1.0;
        QTest::newRow("ZMeasurement sd 0") << ZMeasurement(t1, t2, 0, 0.81, 0.64) << -1.0;
        QTest::newRow("ZCorrelation") << ZCorrelation(t1, t2, 15, 0.81, 0.64, 0.5)
                                      << (t1 - t2) / (15 * std::sqrt(1 / 0.81 + 1 / 0.64 - 1 / (0.81 * 0.64)));
        QTest::newRow("ZCorrelation rel1 0") << ZCorrelation(t1, t2, 15, 0, 0.64, 0.5) << -1.0;
        QTest::newRow("ZCorrelation rel2 0") << ZCorrelation(t1, t2, 15, 0.81, 0, 0.5) << -1.0;
        QTest::newRow("ZCorrelation radicand 0") << ZCorrelation(t1, t2, 15, 0.5, 0.5, 0.5) << -1.0;
        QTest::newRow("ZCorrelation radicand < 0") << ZCorrelation(t1, t2, 15, 0.5, 0.5, 0.9) << -1.0;
    }
    void scalar()
    {
        QFETCH(double, result);
        QFETCH(double, expected);
        // Absolute for ordinary figures; relative for very large and very small
        // ones, where an absolute bound would accept nothing or anything.
        const double size = std::fabs(expected);
        const bool extreme = size > 1e6 || (size != 0 && size < 1e-6);
        QVERIFY2(std::fabs(result - expected) <= (extreme ? 1e-12 * size : 1e-9),
                 qPrintable(QStringLiteral("%1 != %2").arg(result, 0, 'g', 15).arg(expected, 0, 'g', 15)));
    }

    // Figures the worked examples rely on, to the printed precision.
    void workedFigures()
    {
        QCOMPARE(qRound(CritDiffMeasurement(Z, 15, 0.9, 0.8) * 100), 1610);
        QCOMPARE(qRound(CritDiffTwoPersons(Z, 15, 0.9) * 100), 1315);
        QCOMPARE(qRound(CritDiffEstimation(Z, 15, 0.5) * 100), 2546);
        QCOMPARE(qRound(TauNormed(110, 0.81, 100) * 100), 11111);
        const double t1 = TauNormed(110, 0.81, 100);
        QCOMPARE(qRound(ZMeasurement(t1, 93.75, 15, 0.81, 0.64) * 1000), 1296);
        QCOMPARE(qRound(ZCorrelation(t1, 93.75, 15, 0.81, 0.64, 0.5) * 1000), 1242);
    }

    void intervals_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("expectedLower");
        QTest::addColumn<double>("expectedUpper");

        Interval i = IntervalAround(100, 1.96, 5);
        QTest::newRow("around") << i.Lower << i.Upper << 90.2 << 109.8;
        i = IntervalAround(100, 1.96, -1);
        QTest::newRow("around se -1 inverted") << i.Lower << i.Upper << 101.96 << 98.04;
        i = IntervalRegression(109, Z, 1.5, 15);
        QTest::newRow("regression rel 1.5") << i.Lower << i.Upper << 109 + Z << 109 - Z;
        i = IntervalRegression(109, Z, 0.9, 15);
        QTest::newRow("regression .9") << i.Lower << i.Upper << 109 - Z * 4.5 << 109 + Z * 4.5;
    }
    void intervals()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, expectedLower);
        QFETCH(double, expectedUpper);
        QVERIFY(std::fabs(lower - expectedLower) < 1e-9);
        QVERIFY(std::fabs(upper - expectedUpper) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(tst_Formulas)
#include "tst_formulas.moc"
