#pragma once

#include <QString>

// Number text, critical z values and the formulas of classical test theory.
// Everything here is stateless; the locale is asked afresh on every call.
namespace StatistikModule {

// --- Number text -----------------------------------------------------------

// True when the user's locale writes the decimal mark as a comma.
bool DecimalCommaInUse();

// Both take the caller's string and leave it holding the text after every
// "." or "," was turned into the locale's decimal mark.
// ParseNumber gives 0 for text that is not a (finite) number.
double ParseNumber(QString &text);
bool IsNumber(QString &text);
// Both at once: whether the text is a number, and its value in `*value`
// (0 when it is not), reading the text once.
bool ToNumber(QString &text, double *value);

// "###0.00" with the locale's decimal mark and no grouping.
QString FormatValue(double value);
// The same with `decimals` places; a negative value that rounds to zero is
// written as plain zero.
QString FormatDecimals(double value, int decimals);

// --- Critical z values -------------------------------------------------------

// Sentinel for a level without a table row (negated for mirrored levels).
constexpr double NoTableRow = 99.0;

// Critical z for a confidence level in percent. On return `level` holds the
// level as looked up (rounded half to even, mirrored below 50, and for a
// two-sided test moved half-way towards 100).
double CriticalZ(double &level, bool twoSided);

// --- Interval formulas ------------------------------------------------------

struct Interval {
    double Lower = 0.0;
    double Upper = 0.0;
};

// A guarded formula answers -1 when it cannot compute. -1 is also an ordinary
// result for some inputs, so callers that care test the domain themselves.
constexpr double Failed = -1.0;

double SEMeasurement(double sd, double rel);
double SEEstimation(double sd, double rel);
double TrueScoreEstimate(double x, double rel, double mean);
Interval IntervalAround(double center, double z, double se);
Interval IntervalRegression(double trueScore, double z, double rel, double sd);
double SEDifference(double se);
double Ratio(double a, double b);

// --- Difference test formulas -------------------------------------------

double CritDiffMeasurement(double z, double sd, double rel1, double rel2);
double CritDiffTwoPersons(double z, double sd, double rel);
double CritDiffEstimation(double z, double sd, double r);
double TauNormed(double x, double rel, double mean);
double ZMeasurement(double tau1, double tau2, double sd, double rel1, double rel2);
double ZCorrelation(double tau1, double tau2, double sd, double rel1, double rel2, double r);

} // namespace StatistikModule
