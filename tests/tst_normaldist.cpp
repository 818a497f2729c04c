#include "normaldist.h"

#include <QTest>

#include <cmath>
#include <limits>

// Expected values come from mpmath at 50 digits, independent of the erfc of
// the C library, printed with 17 significant digits:
//   from mpmath import mp, mpf, erfc, sqrt, findroot; mp.dps = 50
//   P = lambda z: erfc(-mpf(z) / sqrt(2)) / 2       # Q(z) = P(-z)
//   quantile(p) = findroot(lambda x: P(x) - mpf(p), start)
// with every argument taken as the exact double the test passes.

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Relative comparison that holds for tiny tail probabilities too; an exact
// zero is compared absolutely.
bool close(double actual, double expected, double rel)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    if (std::isinf(expected) || expected == 0)
        return actual == expected;
    return std::fabs(actual - expected) <= rel * std::fabs(expected);
}

#define COMPARE_REL(actual, expected, rel)                                                       \
    QVERIFY2(close(actual, expected, rel),                                                       \
             qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

} // namespace

class tst_NormalDist : public QObject
{
    Q_OBJECT

private slots:
    void tails_data()
    {
        QTest::addColumn<double>("z");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");

        QTest::newRow("0") << 0.0 << 0.5 << 0.5;
        QTest::newRow("+0.5") << 0.5 << 0.6914624612740131 << 0.3085375387259869;
        QTest::newRow("-1") << -1.0 << 0.15865525393145705 << 0.84134474606854295;
        QTest::newRow("+1.96") << 1.959963985 << 0.97500000002688156 << 0.024999999973118443;
        QTest::newRow("+4") << 4.0 << 0.99996832875816688 << 3.1671241833119921e-5;
        QTest::newRow("-4") << -4.0 << 3.1671241833119921e-5 << 0.99996832875816688;
        QTest::newRow("+8") << 8.0 << 0.99999999999999938 << 6.2209605742717841e-16;
        QTest::newRow("-8") << -8.0 << 6.2209605742717841e-16 << 0.99999999999999938;
        QTest::newRow("+20") << 20.0 << 1.0 << 2.7536241186062337e-89;
        QTest::newRow("-20") << -20.0 << 2.7536241186062337e-89 << 1.0;
        QTest::newRow("-37.5") << -37.5 << 4.6053530095819548e-308 << 1.0;
        QTest::newRow("+inf") << Inf << 1.0 << 0.0;
        QTest::newRow("-inf") << -Inf << 0.0 << 1.0;
        QTest::newRow("nan") << NaN << NaN << NaN;
    }

    // Both tails keep their relative precision: 1 - cdf(8) would be 6.7e-16
    // or 0, never 6.2209605742717841e-16; and far out the rounding of
    // z / sqrt(2) must not eat the last digits.
    void tails()
    {
        QFETCH(double, z);
        QFETCH(double, lower);
        QFETCH(double, upper);
        COMPARE_REL(NormalDist::cdf(z), lower, 4e-14);
        COMPARE_REL(NormalDist::upperTail(z), upper, 4e-14);
    }

    void pValue_data()
    {
        QTest::addColumn<double>("statistic");
        QTest::addColumn<bool>("twoSided");
        QTest::addColumn<double>("expected");

        QTest::newRow("1.96 two-sided") << 1.959963985 << true << 0.049999999946236886;
        QTest::newRow("-1.96 two-sided") << -1.959963985 << true << 0.049999999946236886;
        QTest::newRow("1.96 one-sided") << 1.959963985 << false << 0.024999999973118443;
        QTest::newRow("-1.96 one-sided") << -1.959963985 << false << 0.024999999973118443;
        QTest::newRow("0 two-sided") << 0.0 << true << 1.0;
        QTest::newRow("0 one-sided") << 0.0 << false << 0.5;
        QTest::newRow("-8 two-sided, p < 1e-10") << -8.0 << true << 1.2441921148543568e-15;
        QTest::newRow("20 one-sided") << 20.0 << false << 2.7536241186062337e-89;
        QTest::newRow("nan") << NaN << true << NaN;
    }

    void pValue()
    {
        QFETCH(double, statistic);
        QFETCH(bool, twoSided);
        QFETCH(double, expected);
        COMPARE_REL(NormalDist::pValue(statistic, twoSided), expected, 1e-13);
    }

    void percentileRank_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sd");
        QTest::addColumn<double>("expected");

        QTest::newRow("IQ 100") << 100.0 << 100.0 << 15.0 << 50.0;
        QTest::newRow("IQ 70") << 70.0 << 100.0 << 15.0 << 2.2750131948179207;
        QTest::newRow("T 90") << 90.0 << 50.0 << 10.0 << 99.996832875816688;
        QTest::newRow("T 10") << 10.0 << 50.0 << 10.0 << 0.0031671241833119921;
        QTest::newRow("z -8") << -8.0 << 0.0 << 1.0 << 6.2209605742717841e-14;
        QTest::newRow("sd 0") << 5.0 << 0.0 << 0.0 << NaN;
        QTest::newRow("sd negative") << 5.0 << 0.0 << -1.0 << NaN;
        QTest::newRow("sd nan") << 5.0 << 0.0 << NaN << NaN;
        QTest::newRow("x nan") << NaN << 0.0 << 1.0 << NaN;
    }

    void percentileRank()
    {
        QFETCH(double, x);
        QFETCH(double, mean);
        QFETCH(double, sd);
        QFETCH(double, expected);
        COMPARE_REL(NormalDist::percentileRank(x, mean, sd), expected, 1e-13);
    }

    void quantile_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");

        QTest::newRow("1e-300") << 1e-300 << -37.047096299361199;
        QTest::newRow("1e-100") << 1e-100 << -21.273453560965324;
        QTest::newRow("1e-20") << 1e-20 << -9.2623400897984076;
        QTest::newRow("1e-10") << 1e-10 << -6.3613409024040562;
        QTest::newRow("1e-5") << 1e-5 << -4.2648907939228246;
        QTest::newRow("0.001") << 0.001 << -3.0902323061678135;
        // where the starting approximation changes its branch
        QTest::newRow("0.02425") << 0.02425 << -1.9729610513118848;
        QTest::newRow("0.025") << 0.025 << -1.9599639845400542;
        QTest::newRow("0.1") << 0.1 << -1.2815515655446004;
        QTest::newRow("0.25") << 0.25 << -0.67448975019608174;
        QTest::newRow("0.3") << 0.3 << -0.52440051270804082;
        QTest::newRow("0.5") << 0.5 << 0.0;
        // right beside the centre the result keeps its relative digits too
        QTest::newRow("0.5 + 1e-10") << 0.5 + 1e-10 << 2.5066284820303539e-10;
        QTest::newRow("0.7") << 0.7 << 0.52440051270804066;
        QTest::newRow("0.75") << 0.75 << 0.67448975019608174;
        QTest::newRow("0.8") << 0.8 << 0.84162123357291436;
        QTest::newRow("0.975") << 0.975 << 1.9599639845400539;
        QTest::newRow("0.999") << 0.999 << 3.0902323061678133;
        QTest::newRow("1 - 2^-33") << 1 - std::ldexp(1.0, -33) << 6.3379577545537893;
        QTest::newRow("1 - 2^-52") << 1 - std::ldexp(1.0, -52) << 8.1258906647019069;
        QTest::newRow("0") << 0.0 << -Inf;
        QTest::newRow("1") << 1.0 << Inf;
        QTest::newRow("below 0") << -0.1 << NaN;
        QTest::newRow("above 1") << 1.1 << NaN;
        QTest::newRow("nan") << NaN << NaN;
    }

    void quantile()
    {
        QFETCH(double, p);
        QFETCH(double, expected);
        COMPARE_REL(NormalDist::quantile(p), expected, 1e-14);
    }

    // cdf and quantile undo each other over the whole range where the
    // probability is representable, far into the lower tail.
    void roundTrip()
    {
        for (double z = -37.0; z <= 8.0; z += 0.125) {
            const double back = NormalDist::quantile(NormalDist::cdf(z));
            // Above 0 the probability itself only keeps the digits of 1 - p.
            const double tol = z <= 0 ? 1e-14 * std::max(1.0, std::fabs(z))
                                      : 1e-15 / NormalDist::upperTail(z) / std::max(1.0, z);
            QVERIFY2(std::fabs(back - z) <= tol,
                     qPrintable(QStringLiteral("z %1 came back as %2").arg(z).arg(back, 0, 'g', 17)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_NormalDist)
#include "tst_normaldist.moc"
