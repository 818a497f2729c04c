#include "normaldist.h"

#include <cmath>
#include <limits>

namespace NormalDist {

namespace {

constexpr double Sqrt1_2 = 0.70710678118654752440;   // 1 / sqrt(2), rounded
constexpr double Sqrt1_2Lo = -4.8336466567264565e-17; // 1 / sqrt(2) - Sqrt1_2
constexpr double Sqrt2Pi = 2.50662827463100050242;   // sqrt(2 pi)
constexpr double TwoOverSqrtPi = 1.12837916709551257390;

// 0.5 * erfc(t / sqrt(2)). Far out in the tail the rounding of t / sqrt(2)
// alone would cost t^2 ulps (2e-13 relative at t = 37); the first-order term
// of the argument's rounding error puts them back.
double halfErfcScaled(double t)
{
    const double x = t * Sqrt1_2;
    if (!std::isfinite(x))
        return 0.5 * std::erfc(x);
    const double dx = std::fma(t, Sqrt1_2, -x) + t * Sqrt1_2Lo;
    return 0.5 * (std::erfc(x) - dx * TwoOverSqrtPi * std::exp(-x * x));
}

// Rational approximation of the quantile after P. J. Acklam (relative error
// below 1.2e-9); quantile() polishes it with one Halley step.
double roughQuantile(double p)
{
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    constexpr double pLow = 0.02425;

    auto tail = [&](double q) {
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5])
            / ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    };
    if (p < pLow)
        return tail(std::sqrt(-2 * std::log(p)));
    if (p > 1 - pLow)
        return -tail(std::sqrt(-2 * std::log1p(-p)));
    const double q = p - 0.5;
    const double r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q
        / (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

} // namespace

double cdf(double z)
{
    return halfErfcScaled(-z);
}

double upperTail(double z)
{
    return halfErfcScaled(z);
}

double percentileRank(double x, double mean, double sd)
{
    if (!(sd > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return 100 * cdf((x - mean) / sd);
}

double pValue(double statistic, bool twoSided)
{
    const double q = upperTail(std::fabs(statistic));
    return twoSided ? 2 * q : q;
}

double quantile(double p)
{
    if (std::isnan(p) || p < 0 || p > 1)
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0)
        return -std::numeric_limits<double>::infinity();
    if (p == 1)
        return std::numeric_limits<double>::infinity();

    double x = roughQuantile(p);
    // The residual cdf(x) - p, each form chosen so that it keeps its relative
    // precision: erf around the centre, where p - 0.5 is exact; the lower
    // tail below; the upper tail above, where 1 - p is exact.
    double e;
    if (p >= 0.25 && p <= 0.75)
        e = 0.5 * std::erf(x * Sqrt1_2) - (p - 0.5);
    else if (p < 0.25)
        e = cdf(x) - p;
    else
        e = (1 - p) - upperTail(x);
    const double u = e * Sqrt2Pi * std::exp(0.5 * x * x);
    x -= u / (1 + 0.5 * x * u);
    return x;
}

} // namespace NormalDist
