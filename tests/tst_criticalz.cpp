#include "statistikmodule.h"

#include <QTest>

#include <cmath>

using namespace StatistikModule;

class tst_CriticalZ : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("levelAfter");

        QTest::newRow("95 one") << 95.0 << false << 1.644853627 << 95.0;
        QTest::newRow("95 two") << 95.0 << true << 1.959963985 << 97.5;
        QTest::newRow("99 one") << 99.0 << false << 2.326347874 << 99.0;
        QTest::newRow("99 two") << 99.0 << true << 2.575829304 << 99.5;
        QTest::newRow("90 one") << 90.0 << false << 1.281551566 << 90.0;
        QTest::newRow("90 two") << 90.0 << true << 1.644853627 << 95.0;
        QTest::newRow("80 one") << 80.0 << false << 0.841621234 << 80.0;
        QTest::newRow("80 two") << 80.0 << true << 1.281551566 << 90.0;
        QTest::newRow("50 one") << 50.0 << false << 0.0 << 50.0;
        QTest::newRow("50 two") << 50.0 << true << 0.67448975 << 75.0;
        QTest::newRow("100 one") << 100.0 << false << 99.0 << 100.0;
        QTest::newRow("100 two") << 100.0 << true << 99.0 << 100.0;
        QTest::newRow("30 one") << 30.0 << false << -0.524400513 << 70.0;
        QTest::newRow("30 two") << 30.0 << true << -1.036433389 << 85.0;
        QTest::newRow("0 one") << 0.0 << false << -99.0 << 100.0;
        QTest::newRow("95.4 one") << 95.4 << false << 1.644853627 << 95.0;
        QTest::newRow("97.5 half to even") << 97.5 << false << 2.053748911 << 98.0;
        QTest::newRow("96.5 half to even") << 96.5 << false << 1.750686071 << 96.0;
        QTest::newRow("49.5 to 50") << 49.5 << false << 0.0 << 50.0;
        QTest::newRow("50.5 to 50") << 50.5 << false << 0.0 << 50.0;
        QTest::newRow("1 one") << 1.0 << false << -2.326347874 << 99.0;
        QTest::newRow("-5 one") << -5.0 << false << -99.0 << 105.0;
        QTest::newRow("150 two") << 150.0 << true << 99.0 << 125.0;
        QTest::newRow("beyond 16 bit") << 1e9 << false << 99.0 << 1e9;
    }
    void lookup()
    {
        QFETCH(double, level);
        QFETCH(bool, twoSided);
        QFETCH(double, z);
        QFETCH(double, levelAfter);
        QCOMPARE(CriticalZ(level, twoSided), z);
        QCOMPARE(level, levelAfter);
    }

    // Every row of the table, checked against the normal distribution itself:
    // Phi(z) must give the row's level back to within the nine-decimal rounding.
    void wholeTableAgainstNormalDistribution()
    {
        double previous = -1;
        for (int i = 1; i < 100; ++i) {
            const double rounded = 50 + i / 2.0;
            // Integers reach the row directly (one-sided); x.5 rows only as a
            // two-sided level, which starts at 75.
            double level = rounded;
            double z = 0;
            if (i % 2 == 0) {
                z = CriticalZ(level, false);
            } else {
                if (rounded < 75)
                    continue;
                level = 2 * rounded - 100; // (100 - l) / 2 + l == rounded
                z = CriticalZ(level, true);
            }
            QCOMPARE(level, rounded);
            const double phi = 0.5 * std::erfc(-z / std::sqrt(2.0));
            const double density = std::exp(-z * z / 2) / std::sqrt(2 * M_PI);
            QVERIFY2(std::fabs(phi - rounded / 100) <= 0.5e-9 * density + 1e-15,
                     qPrintable(QStringLiteral("row %1: z %2").arg(rounded).arg(z, 0, 'g', 12)));
            QVERIFY(z > previous);
            previous = z;
        }
    }
};

QTEST_GUILESS_MAIN(tst_CriticalZ)
#include "tst_criticalz.moc"
