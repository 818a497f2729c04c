#include "checkedformulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Checked {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Over all reliabilities with two and three decimals and r half their sum
// the rest stays below 2 epsilon; 256 epsilon (about 5.7e-14) leaves a wide
// margin, while a radicand that is really positive, from values typed with
// up to 13 decimals, lies far above it.
constexpr double Tolerance = 256 * std::numeric_limits<double>::epsilon();

// (z * sd) * sqrt(q) for a radicand q from difference().
double critDiff(double z, double sd, double q, double root)
{
    if (std::isnan(q) || q < 0)
        return NaN;
    return finite(q == 0 ? (z * sd) * 0.0 : (z * sd) * root);
}

// (tau1 - tau2) / (sd * sqrt(q)).
double standardised(double tau1, double tau2, double sd, double q)
{
    if (!(q > 0))
        return NaN;
    const double d = sd * std::sqrt(q);
    if (d == 0)
        return NaN;
    return finite((tau1 - tau2) / d);
}

} // namespace

double finite(double v)
{
    return std::isfinite(v) ? v : NaN;
}

double difference(double minuend, double subtrahend)
{
    const double q = minuend - subtrahend;
    const double scale = std::max(std::fabs(minuend), std::fabs(subtrahend));
    return std::fabs(q) <= Tolerance * scale ? 0.0 : q;
}

double seMeasurement(double sd, double rel)
{
    return rel > 1 ? NaN : finite(sd * std::sqrt(1 - rel));
}

double seEstimation(double sd, double rel)
{
    const double q = rel * (1 - rel);
    return q < 0 ? NaN : finite(sd * std::sqrt(q));
}

double trueScoreEstimate(double x, double rel, double mean)
{
    return finite((x * rel) + (mean * (1 - rel)));
}

double seDifference(double se)
{
    return finite(std::fabs(se) * std::sqrt(2.0));
}

double ratio(double a, double b)
{
    return b == 0 ? NaN : finite(a / b);
}

double critDiffMeasurement(double z, double sd, double rel1, double rel2)
{
    const double q = difference(2, rel1 + rel2);
    return critDiff(z, sd, q, std::sqrt(q));
}

double critDiffTwoPersons(double z, double sd, double rel)
{
    const double q = difference(1, rel);
    return critDiff(z, sd, q, std::sqrt(2 * q));
}

double critDiffEstimation(double z, double sd, double r)
{
    const double q = difference(1, r * r);
    return critDiff(z, sd, q, std::sqrt(q));
}

double tauNormed(double x, double rel, double mean)
{
    if (!(rel > 0))
        return NaN;
    return finite((x / std::sqrt(rel)) + (mean * (1 - (1 / std::sqrt(rel)))));
}

double zMeasurement(double tau1, double tau2, double sd, double rel1, double rel2)
{
    if (rel1 == 0 || rel2 == 0)
        return NaN;
    // The radicand is 1/rel1 + 1/rel2 - 2; a reliability that differs from 1
    // by a rounding rest counts as 1, as for the other radicands. Its value
    // comes from the sum of the two error ratios, which loses no digits near
    // a reliability of 1.
    if (difference((1 / rel1) + (1 / rel2), 2) == 0)
        return NaN;
    return standardised(tau1, tau2, sd, ((1 - rel1) / rel1) + ((1 - rel2) / rel2));
}

double zCorrelation(double tau1, double tau2, double sd, double rel1, double rel2, double r)
{
    if (rel1 == 0 || rel2 == 0)
        return NaN;
    return standardised(tau1, tau2, sd, difference((1 / rel1) + (1 / rel2), (2 * r) / (rel1 * rel2)));
}

} // namespace Checked
