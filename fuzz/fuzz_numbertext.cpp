// Number text under both kinds of decimal mark, fed with arbitrary bytes.
//
// Properties that must hold for every input:
// - IsNumber and ParseNumber agree: same exchanged string; a text that is no
//   number reads as 0; the value is always finite.
// - After the exchange the string holds no mark of the other kind.
// - The reading does not depend on which locale is in use: "." and "," are
//   exchanged first, so de_DE and en_US see the same number.
// - A moderate value survives FormatValue and ParseNumber within half a cent,
//   and FormatValue writes digits, one mark and two decimals, never "-0,00".
#include "statistikmodule.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace StatistikModule;

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "property violated: %s\n  locale: %s\n  text: \"%s\"\n", what,
                 qPrintable(QLocale().name()), text.toUtf8().constData());
    std::abort();
}

void require(bool condition, const char *what, const QString &text)
{
    if (!condition)
        fail(what, text);
}

struct Reading {
    bool number;
    double value;
    QString exchanged;
};

Reading readUnder(const QLocale &locale, const QString &text)
{
    QLocale::setDefault(locale);
    const bool comma = DecimalCommaInUse();
    require(comma == (locale.decimalPoint() == QLatin1String(",")), "DecimalCommaInUse matches the locale", text);

    QString forIsNumber = text;
    QString forParse = text;
    const bool number = IsNumber(forIsNumber);
    const double value = ParseNumber(forParse);

    require(forIsNumber == forParse, "IsNumber and ParseNumber leave the same string", text);
    require(std::isfinite(value), "ParseNumber gives a finite value", text);
    require(number || value == 0.0, "a text that is no number reads as 0", text);
    require(!forParse.contains(comma ? QLatin1Char('.') : QLatin1Char(',')),
            "no mark of the other kind after the exchange", text);
    require(forParse.size() == text.size(), "the exchange keeps the length", text);

    // Reading the exchanged text again changes nothing.
    QString again = forParse;
    require(ParseNumber(again) == value && again == forParse, "the exchange is idempotent", text);
    return {number, value, forParse};
}

bool isFormatted(const QString &t, QChar mark)
{
    int i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int dot = t.indexOf(mark);
    if (dot <= i || dot != t.size() - 3)
        return false;
    for (int k = i; k < t.size(); ++k)
        if (k != dot && !t.at(k).isDigit())
            return false;
    return true;
}

void roundTrip(const QLocale &locale, double v)
{
    QLocale::setDefault(locale);
    const QString mark = locale.decimalPoint();
    QString text = FormatValue(v);
    const QString shown = text;
    require(isFormatted(text, mark.at(0)), "FormatValue writes digits, one mark and two decimals", shown);
    require(text != QLatin1String("-0") + mark + QLatin1String("00"), "no negative zero", shown);
    require(IsNumber(text), "a formatted value is a number", shown);
    text = shown;
    const double back = ParseNumber(text);
    // Half a cent from the rounding, plus the few units in the last place that
    // reading the decimal text back may add.
    const double tolerance = 0.005 + std::fabs(v) * 1e-15 + 1e-12;
    if (!(std::fabs(back - v) <= tolerance)) {
        std::fprintf(stderr, "round trip of %.17g gave %.17g\n", v, back);
        fail("ParseNumber(FormatValue(v)) is within 0.005 of v", shown);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale comma(QLocale::German, QLocale::Germany);
    static const QLocale point(QLocale::English, QLocale::UnitedStates);

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Reading de = readUnder(comma, text);
    const Reading en = readUnder(point, text);
    require(de.number == en.number, "both locales agree on what is a number", text);
    require(de.value == en.value, "both locales read the same value", text);

    // The first eight bytes as a double, folded into the moderate range.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) {
            v = std::fmod(v, 1e12);
            roundTrip(comma, v);
            roundTrip(point, v);
        }
    }
    // And the value the text itself reads as, when it is moderate.
    if (de.number && std::fabs(de.value) < 1e12) {
        roundTrip(comma, de.value);
        roundTrip(point, de.value);
    }
    return 0;
}
