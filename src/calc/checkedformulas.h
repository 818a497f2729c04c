#pragma once

// The formulas of classical test theory with their domain checked: a figure
// that cannot be computed is NaN, never a value that could also be a result
// (the StatistikModule functions answer -1, which is an ordinary value for
// some inputs). The analyses compute with these, each figure once.
namespace Checked {

// minuend - subtrahend, or exactly 0 when that is 0 up to rounding (within a
// few hundred units in the last place of the larger term). Where a radicand
// is 0 in exact arithmetic, rounding leaves a tiny rest of either sign, and a
// statistic divided by its root would explode.
double difference(double minuend, double subtrahend);

double seMeasurement(double sd, double rel);              // NaN for rel > 1
double seEstimation(double sd, double rel);               // NaN for rel outside 0..1
double trueScoreEstimate(double x, double rel, double mean);
double seDifference(double se);                           // |se| * sqrt(2), no square to overflow
double ratio(double a, double b);                         // NaN for b = 0

// Critical differences: NaN for a negative radicand, exactly 0 for one
// that is 0 up to rounding.
double critDiffMeasurement(double z, double sd, double rel1, double rel2);
double critDiffTwoPersons(double z, double sd, double rel);
double critDiffEstimation(double z, double sd, double r);

// The combined method: tau-normed scores (NaN for rel <= 0) and the two
// statistics (NaN where a reliability is 0 or the radicand is not positive).
double tauNormed(double x, double rel, double mean);
double zMeasurement(double tau1, double tau2, double sd, double rel1, double rel2);
double zCorrelation(double tau1, double tau2, double sd, double rel1, double rel2, double r);

// NaN for infinities too: every figure above passes through it.
double finite(double v);

} // namespace Checked
