#pragma once

// The standard normal distribution: tail probabilities, percentile ranks,
// p-values and the quantile function.
//
// Everything is computed from std::erfc / std::erf, so a tail probability
// keeps its relative precision far out (Q(8) = 6.2e-16 keeps all its digits,
// where 1 - Phi(8) would be 0). NaN in gives NaN out; there is no sentinel.
namespace NormalDist {

// Lower tail P(Z <= z).
double cdf(double z);

// Upper tail P(Z > z) = 1 - cdf(z), without the cancellation of 1 - cdf.
double upperTail(double z);

// Percentile rank of x on a scale with mean m and standard deviation sd:
// 100 * cdf((x - m) / sd). NaN when sd is not positive.
double percentileRank(double x, double mean, double sd);

// p-value of a standard-normal test statistic: 2 * Q(|s|) two-sided,
// Q(|s|) one-sided.
double pValue(double statistic, bool twoSided);

// Inverse of cdf: the z with cdf(z) = p, for 0 < p < 1, to near double
// precision in both tails. p = 0 gives -inf, p = 1 gives +inf, anything
// outside [0, 1] (and NaN) gives NaN.
double quantile(double p);

} // namespace NormalDist
