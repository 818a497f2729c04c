// The figures of each analysis apart from their text: compute() gives the
// struct of the analysis that ran, with the worked examples' figures
// (expected values computed separately in Python from the formulas, z of the
// table 1.959963985), NaN where a figure cannot be computed, and the block
// written from the figures is the block of the whole run.

#include "calculation.h"
#include "kinds.h"

#include <QtTest>

#include <cmath>

using namespace Calculation;

namespace {

Input input(int kind, const QStringList &texts, Method method = Method::Aequivalenz,
            ScoreKind scale = ScoreKind::IQ)
{
    Input in;
    in.WType = kind;
    in.method = method;
    in.scoreKind = scale;
    in.captions = Kinds::captions(Kind(kind));
    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = texts.value(f, QStringLiteral("0"));
    return in;
}

bool near(double actual, double expected)
{
    return std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

} // namespace

class TestCompute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void confidenceInterval_data()
    {
        QTest::addColumn<Input>("in");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("trueScore"); // NaN: not the estimation method
        QTest::addColumn<QList<Einordnung>>("einordnung");
        const QStringList iq100 = {"100", "0", "0,9", "0", "100", "15", "0"};
        QTest::newRow("measurement") << input(KI, iq100) << 90.70307451324986 << 109.29692548675014
                                     << std::nan("") << QList<Einordnung>{Einordnung::Durchschnittlich};
        QTest::newRow("estimation") << input(KI, iq100, Method::Regression) << 91.18016206749999
                                    << 108.81983793250001 << 100.0 << QList<Einordnung>{Einordnung::Durchschnittlich};
        QTest::newRow("too wide") << input(KI, {"100", "0", "0", "0", "100", "15", "0"}) << 70.60054022500001
                                  << 129.399459775 << std::nan("") << QList<Einordnung>{Einordnung::ZuBreit};
        QTest::newRow("below") << input(KI, {"70", "0", "0,95", "0", "100", "15", "0"})
                               << 70 - 1.959963985 * 15 * std::sqrt(0.05) << 70 + 1.959963985 * 15 * std::sqrt(0.05)
                               << std::nan("") << QList<Einordnung>{Einordnung::Unterdurchschnittlich};
    }

    void confidenceInterval()
    {
        QFETCH(Input, in);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, trueScore);
        QFETCH(QList<Einordnung>, einordnung);
        const Computed c = compute(in);
        QVERIFY(c.ok());
        const KiFigures *ki = c.figures.as<KiFigures>();
        QVERIFY(ki);
        QVERIFY2(near(ki->interval.Lower, lower), qPrintable(QString::number(ki->interval.Lower, 'g', 17)));
        QVERIFY2(near(ki->interval.Upper, upper), qPrintable(QString::number(ki->interval.Upper, 'g', 17)));
        QCOMPARE(ki->hasTrueScore, !std::isnan(trueScore));
        if (ki->hasTrueScore)
            QVERIFY(near(ki->trueScore, trueScore));
        QCOMPARE(ki->einordnung, einordnung);
        QCOMPARE(renderBlock(in, c.figures, 3), run(in, 3).block);
    }

    void differences_data()
    {
        QTest::addColumn<Input>("in");
        QTest::addColumn<double>("critDiff");
        QTest::addColumn<double>("observedDiff");
        QTest::addColumn<Verdict>("significant");
        QTest::newRow("KD1P measurement") << input(KD1P, {"110", "95", "0,9", "0,8", "100", "15", "0"})
                                          << 16.102747297233257 << 15.0 << Verdict::No;
        QTest::newRow("KD2P") << input(KD2P, {"110", "95", "0,9", "0", "100", "15", "0"}) << 13.147838111734131
                              << 15.0 << Verdict::Yes;
        // Reliability 1: no measurement error, every difference counts.
        QTest::newRow("KD2P reliability 1") << input(KD2P, {"101", "100", "1", "0", "100", "15", "0"}) << 0.0
                                            << 1.0 << Verdict::Yes;
    }

    void differences()
    {
        QFETCH(Input, in);
        QFETCH(double, critDiff);
        QFETCH(double, observedDiff);
        QFETCH(Verdict, significant);
        const Computed c = compute(in);
        const CritDiffFigures *d = c.figures.as<CritDiffFigures>();
        QVERIFY(d);
        QVERIFY2(near(d->critDiff, critDiff), qPrintable(QString::number(d->critDiff, 'g', 17)));
        QCOMPARE(d->observedDiff, observedDiff);
        QCOMPARE(d->significant, significant);
        QCOMPARE(renderBlock(in, c.figures, 1), run(in, 1).block);
    }

    void combinedMethod()
    {
        const Input in = input(KD1P, {"110", "95", "0,81", "0,64", "100", "15", "0,5"}, Method::MSAnalyse);
        const Computed c = compute(in);
        const CombinedFigures *ms = c.figures.as<CombinedFigures>();
        QVERIFY(ms);
        QVERIFY(near(ms->tau1, 111.1111111111111));
        QVERIFY(near(ms->tau2, 93.75));
        QVERIFY(near(ms->z1, 1.2963987318480306));
        QVERIFY(near(ms->z2, 1.2422599874998819));
        QCOMPARE(ms->z1Significant, Verdict::No);
        QCOMPARE(renderBlock(in, c.figures, 1), run(in, 1).block);
    }

    void reliableChange_data()
    {
        QTest::addColumn<Input>("in");
        QTest::addColumn<double>("index");
        QTest::addColumn<Verdict>("verdict");
        QTest::newRow("T 40 to 55") << input(RCI, {"40", "55", "0,9", "0", "50", "10", "0"}, Method::Aequivalenz,
                                             ScoreKind::TWert)
                                    << 3.3541019662496843 << Verdict::Yes;
        QTest::newRow("reliability 1: no index") << input(RCI, {"40", "55", "1", "0", "50", "10", "0"})
                                                 << std::nan("") << Verdict::Undetermined;
    }

    void reliableChange()
    {
        QFETCH(Input, in);
        QFETCH(double, index);
        QFETCH(Verdict, verdict);
        const Computed c = compute(in);
        const RciFigures *rci = c.figures.as<RciFigures>();
        QVERIFY(rci);
        QCOMPARE(rci->difference, 15.0);
        if (std::isnan(index))
            QVERIFY(std::isnan(rci->index));
        else
            QVERIFY2(near(rci->index, index), qPrintable(QString::number(rci->index, 'g', 17)));
        QCOMPARE(rci->clinicallySignificant, verdict);
        QCOMPARE(renderBlock(in, c.figures, 2), run(in, 2).block);
    }

    // A refused input has messages and no figures of any analysis worth
    // reading; the first failing field is named for the wizard's focus.
    void refused()
    {
        const Computed c = compute(input(KD2P, {"100", "90", "1,5", "0", "100", "0", "0"}));
        QVERIFY(!c.ok());
        QCOMPARE(c.messages.size(), 2);
        QCOMPARE(c.firstFailedField, int(Reliabilitaet1));
    }
};

QTEST_GUILESS_MAIN(TestCompute)
#include "tst_compute.moc"
