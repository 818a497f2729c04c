#include "statistikmodule.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace StatistikModule {

namespace {

const QChar Comma = QLatin1Char(',');
const QChar Point = QLatin1Char('.');

bool decimalComma(const QLocale &locale)
{
    const QString text = locale.decimalPoint();
    return text.size() == 1 && text.at(0) == Comma;
}

// Reads the everyday number text, an optional minus sign, digits and at most
// one decimal mark between digits ("-12", "0,85"), without the locale's
// parser, which asks the locale for every symbol and dominates a file of
// thousands of cases. Both round to the nearest double, so the value is the
// same; anything else (blanks, exponents, a plus sign, leading zeros, other
// digits) is left to the locale. False when the text is not of that form.
bool plainNumber(const QLocale &locale, const QString &text, QChar mark, double *value)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 40)
        return false;
    char buffer[48];
    qsizetype i = 0;
    if (text.at(0) == QLatin1Char('-')) {
        buffer[0] = '-';
        i = 1;
    }
    const qsizetype firstDigit = i;
    qsizetype markAt = -1;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buffer[i] = char(c.unicode());
        } else if (c == mark && markAt < 0) {
            markAt = i;
            buffer[i] = '.';
        } else {
            return false;
        }
    }
    const qsizetype intDigits = (markAt < 0 ? n : markAt) - firstDigit;
    if (intDigits == 0 || markAt == n - 1)
        return false; // ",5", "5,", "-"
    if (intDigits > 1 && buffer[firstDigit] == '0')
        return false;
    if (locale.zeroDigit() != QLatin1String("0") || locale.negativeSign() != QLatin1String("-"))
        return false;
    const auto result = std::from_chars(buffer, buffer + n, *value);
    return result.ec == std::errc() && result.ptr == buffer + n && std::isfinite(*value);
}

// Turns every mark of the other kind into the locale's decimal mark, so the
// user may type either, and reads the text under the user's locale.
// Grouping is refused: after the exchange a typed group mark would be a
// decimal mark anyway, and this keeps separators such as de_CH's apostrophe out.
bool convert(QString &text, double &value)
{
    QLocale locale;
    const bool comma = decimalComma(locale);
    if (comma)
        text.replace(Point, Comma);
    else
        text.replace(Comma, Point);

    if (plainNumber(locale, text, comma ? Comma : Point, &value))
        return true;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = locale.toDouble(text, &ok);
    return ok && std::isfinite(value);
}

// Quantiles of the standard normal distribution at level/100, nine decimals,
// for the levels 50, 50.5, ..., 99.5 (index = 2 * (level - 50)).
constexpr std::array<double, 100> ZTable = {
    0.000000000, 0.012533470, 0.025068908, 0.037608288, 0.050153583, // 50   .. 52
    0.062706778, 0.075269862, 0.087844838, 0.100433721, 0.113038541, // 52.5 .. 54.5
    0.125661347, 0.138304208, 0.150969215, 0.163658486, 0.176374165, // 55   .. 57
    0.189118426, 0.201893479, 0.214701568, 0.227544977, 0.240426031, // 57.5 .. 59.5
    0.253347103, 0.266310613, 0.279319034, 0.292374896, 0.305480788, // 60   .. 62
    0.318639364, 0.331853346, 0.345125531, 0.358458793, 0.371856089, // 62.5 .. 64.5
    0.385320466, 0.398855066, 0.412463129, 0.426148008, 0.439913166, // 65   .. 67
    0.453762190, 0.467698799, 0.481726850, 0.495850347, 0.510073457, // 67.5 .. 69.5
    0.524400513, 0.538836030, 0.553384720, 0.568051498, 0.582841507, // 70   .. 72
    0.597760126, 0.612812991, 0.628006014, 0.643345405, 0.658837693, // 72.5 .. 74.5
    0.674489750, 0.690308824, 0.706302563, 0.722479052, 0.738846849, // 75   .. 77
    0.755415026, 0.772193214, 0.789191653, 0.806421247, 0.823893630, // 77.5 .. 79.5
    0.841621234, 0.859617364, 0.877896295, 0.896473364, 0.915365088, // 80   .. 82
    0.934589291, 0.954165253, 0.974113877, 0.994457883, 1.015222033, // 82.5 .. 84.5
    1.036433389, 1.058121618, 1.080319341, 1.103062556, 1.126391129, // 85   .. 87
    1.150349380, 1.174986792, 1.200358858, 1.226528120, 1.253565438, // 87.5 .. 89.5
    1.281551566, 1.310579112, 1.340755034, 1.372203809, 1.405071560, // 90   .. 92
    1.439531471, 1.475791028, 1.514101888, 1.554773595, 1.598193140, // 92.5 .. 94.5
    1.644853627, 1.695397710, 1.750686071, 1.811910673, 1.880793608, // 95   .. 97
    1.959963985, 2.053748911, 2.170090378, 2.326347874, 2.575829304, // 97.5 .. 99.5
};

// The two z statistics differ only in the variance factor q of the
// difference: (tau1 - tau2) / (sd * sqrt(q)), guarded alike.
double standardisedDifference(double tau1, double tau2, double sd, double q)
{
    if (q < 0)
        return Failed;
    const double d = sd * std::sqrt(q);
    if (d == 0)
        return Failed;
    return (tau1 - tau2) / d;
}

} // namespace

bool DecimalCommaInUse()
{
    return decimalComma(QLocale());
}

double ParseNumber(QString &text)
{
    double value = 0.0;
    return convert(text, value) ? value : 0.0;
}

bool IsNumber(QString &text)
{
    double value = 0.0;
    return convert(text, value);
}

bool ToNumber(QString &text, double *value)
{
    if (convert(text, *value))
        return true;
    *value = 0.0;
    return false;
}

QString FormatValue(double value)
{
    return FormatDecimals(value, 2);
}

QString FormatDecimals(double value, int decimals)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString text = locale.toString(value, 'f', decimals);
    // A negative value that rounds to zero is written as plain zero.
    if (text.startsWith(locale.negativeSign())) {
        const QString digits = text.mid(locale.negativeSign().size());
        if (std::all_of(digits.cbegin(), digits.cend(),
                        [&](QChar c) { return c == QLatin1Char('0') || c == locale.decimalPoint().at(0); }))
            return digits;
    }
    return text;
}

double CriticalZ(double &level, bool twoSided)
{
    // Levels that do not fit a 16-bit integer after rounding have no row.
    if (std::isnan(level))
        return NoTableRow;
    level = std::nearbyint(level); // half to even under the default rounding mode
    if (level > 32767 || level < -32768)
        return level > 0 ? NoTableRow : -NoTableRow;

    const bool mirrored = level < 50;
    if (mirrored)
        level = 100 - level;

    double result = NoTableRow;
    if (twoSided)
        level = (100 - level) / 2 + level;

    const double index = (level - 50) * 2;
    if (index >= 0 && index < static_cast<double>(ZTable.size()) && index == std::floor(index))
        result = ZTable[static_cast<std::size_t>(index)];

    return mirrored ? -result : result;
}

double SEMeasurement(double sd, double rel)
{
    if (rel > 1)
        return Failed;
    return sd * std::sqrt(1 - rel);
}

double SEEstimation(double sd, double rel)
{
    const double q = rel * (1 - rel);
    if (q < 0)
        return Failed;
    return sd * std::sqrt(q);
}

double TrueScoreEstimate(double x, double rel, double mean)
{
    return (x * rel) + (mean * (1 - rel));
}

Interval IntervalAround(double center, double z, double se)
{
    return {center - (z * se), center + (z * se)};
}

Interval IntervalRegression(double trueScore, double z, double rel, double sd)
{
    return IntervalAround(trueScore, z, SEEstimation(sd, rel));
}

double SEDifference(double se)
{
    // sqrt(2 * se * se) without the square, which overflows for a standard
    // error above about 1e154 and vanishes below about 1e-162.
    return std::fabs(se) * std::sqrt(2.0);
}

double Ratio(double a, double b)
{
    if (b != 0)
        return a / b;
    return Failed;
}

double CritDiffMeasurement(double z, double sd, double rel1, double rel2)
{
    if (rel1 + rel2 > 2)
        return Failed;
    return (z * sd) * std::sqrt(2 - (rel1 + rel2));
}

double CritDiffTwoPersons(double z, double sd, double rel)
{
    if (rel > 1 || rel < -1)
        return Failed;
    return (z * sd) * std::sqrt(2 * (1 - rel));
}

double CritDiffEstimation(double z, double sd, double r)
{
    if (r > 1 || r < -1)
        return Failed;
    return (z * sd) * std::sqrt(1 - (r * r));
}

double TauNormed(double x, double rel, double mean)
{
    if (rel <= 0)
        return Failed;
    return (x / std::sqrt(rel)) + (mean * (1 - (1 / std::sqrt(rel))));
}

double ZMeasurement(double tau1, double tau2, double sd, double rel1, double rel2)
{
    if (rel2 == 0 || rel1 == 0)
        return Failed;
    const double q = ((1 - rel1) / rel1) + ((1 - rel2) / rel2);
    return standardisedDifference(tau1, tau2, sd, q);
}

double ZCorrelation(double tau1, double tau2, double sd, double rel1, double rel2, double r)
{
    if (rel2 == 0 || rel1 == 0)
        return Failed;
    const double q = ((1 / rel1) + (1 / rel2)) - ((2 * r) / (rel1 * rel2));
    return standardisedDifference(tau1, tau2, sd, q);
}

} // namespace StatistikModule
