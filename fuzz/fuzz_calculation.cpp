// The calculation run fed with arbitrary field texts and choices.
//
// Input layout (text, so that seeds stay readable):
//   byte 0: analysis (value % 4: KI, KD1P, KD2P, RCI)
//   byte 1: method (value % 3: equivalence, regression, combined)
//   byte 2: kind of score (value % 8, 0 = none selected)
//   byte 3: value % 4, bit 0 one-sided, bit 1 point locale (en_US, else de_DE)
//   byte 4: level (value % 4: "99", "95", "90", "80")
//   then, after one separator byte, the seven field texts separated by '\n'
//   (observed 1, observed 2, reliability 1, reliability 2, mean, sd, correlation);
//   missing fields stay empty.
// Digits map to themselves, so "00501" is KI, equivalence, IQ, two-sided de_DE, 95 %.
//
// Properties:
// - A run stops with field messages and no block, or gives a block that is
//   numbered, ends in two line breaks and prints every figure as a number with
//   two decimals or as "nicht berechenbar"; the printed figure is the one kept.
// - No figure is infinite, and no word of the block is "inf" or "nan".
// - A formula's failure value never shows: critical and observed differences
//   and standard errors are never negative, an interval's lower bound never
//   exceeds its upper one.
// - A verdict that rests on a figure that could not be computed is
//   undetermined, and the text says "nicht beurteilbar".
#include "calculation.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Calculation;

namespace {

const QString NotComputable = QStringLiteral("nicht berechenbar");

Input input; // kept for the message of a failed check

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "property violated: %s\n  kind %d method %d score %d %s level %s locale %s\n",
                 what, input.WType, int(input.method), int(input.scoreKind),
                 input.twoSided ? "two-sided" : "one-sided", qPrintable(input.level),
                 qPrintable(QLocale().name()));
    for (int f = 0; f < FieldCount; ++f)
        std::fprintf(stderr, "  field %d: \"%s\"\n", f, input.texts[f].toUtf8().constData());
    std::fprintf(stderr, "---\n%s\n---\n", detail.toUtf8().constData());
    std::abort();
}

void require(bool condition, const char *what, const QString &detail)
{
    if (!condition)
        fail(what, detail);
}

bool isNumberText(const QString &t)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9]+[.,][0-9][0-9]$"));
    return pattern.match(t).hasMatch();
}

void checkPrinted(const QString &printed, double value, const QString &block)
{
    require(printed == NotComputable || isNumberText(printed), "a figure prints as a number or \"nicht berechenbar\"", block);
    require((printed == NotComputable) == !std::isfinite(value), "\"nicht berechenbar\" exactly when the figure is not finite", block);
    if (std::isfinite(value))
        require(printed == StatistikModule::FormatValue(value), "the printed figure is the one kept", block);
}

// The line that starts with `prefix` prints `value`; a verdict in brackets
// after the figure is handed back in `tail`.
void checkFigure(const QStringList &lines, const QString &prefix, double value, const QString &block,
                 QString *tail = nullptr)
{
    for (const QString &line : lines) {
        if (!line.startsWith(prefix))
            continue;
        QString rest = line.mid(prefix.size());
        QString printed = rest;
        const int paren = rest.indexOf(QLatin1String(" ("));
        if (paren >= 0)
            printed = rest.left(paren);
        if (tail)
            *tail = rest.mid(printed.size());
        checkPrinted(printed, value, block);
        return;
    }
    fail("a figure line is missing", prefix + QLatin1String("\n") + block);
}

void checkInterval(const QStringList &lines, const StatistikModule::Interval &interval, const QString &block)
{
    const QString prefix = QStringLiteral("Konfidentintervall = ");
    for (const QString &line : lines) {
        if (!line.startsWith(prefix))
            continue;
        const QStringList bounds = line.mid(prefix.size()).split(QStringLiteral(" - "));
        require(bounds.size() == 2, "an interval has two bounds", block);
        checkPrinted(bounds[0], interval.Lower, block);
        checkPrinted(bounds[1], interval.Upper, block);
        return;
    }
    fail("the interval line is missing", block);
}

void checkVerdict(Verdict v, double statistic, const QString &tail, const QString &block)
{
    require((v == Verdict::Undetermined) == std::isnan(statistic), "undetermined exactly when the statistic is not computable", block);
    if (v == Verdict::Undetermined)
        require(tail == QLatin1String(" (Signifikanz nicht beurteilbar)"), "an undetermined verdict says \"nicht beurteilbar\"", block);
    else
        require(tail == QLatin1String(" (signifikant)") || tail == QLatin1String(" (nicht signifikant)"), "a verdict is printed", block);
}

void checkNonNegative(double v, const char *what, const QString &block)
{
    require(std::isnan(v) || v >= 0, what, block);
}

void checkBlock(const Result &r, int calcNumber)
{
    const QString &block = r.block;
    const Figures &fig = r.figures;
    require(block.startsWith(QString::number(calcNumber) + QLatin1String(". Berechnung:\r\n")), "the block is numbered", block);
    require(block.endsWith(QLatin1String("\r\n\r\n")), "the block ends in two line breaks", block);
    require(!r.title.isEmpty(), "a block has a title", block);

    const KiFigures *ki = fig.as<KiFigures>();
    const CritDiffFigures *cd = fig.as<CritDiffFigures>();
    const CombinedFigures *ms = fig.as<CombinedFigures>();
    const RciFigures *rci = fig.as<RciFigures>();
    const bool combined = input.WType == KD1P && input.method == Method::MSAnalyse;
    require(input.WType == KI ? ki != nullptr
            : input.WType == RCI ? rci != nullptr
            : combined ? ms != nullptr
                       : cd != nullptr,
            "the figures are those of the analysis that ran", block);

    std::vector<double> all = {fig.mean, fig.sd, fig.level, fig.z, fig.observed1, fig.observed2};
    if (ki)
        all.insert(all.end(), {ki->interval.Lower, ki->interval.Upper, ki->trueScore});
    if (cd)
        all.insert(all.end(), {cd->critDiff, cd->observedDiff});
    if (ms)
        all.insert(all.end(), {ms->tau1, ms->tau2, ms->z1, ms->z2});
    if (rci)
        all.insert(all.end(), {rci->difference, rci->seMeasurement, rci->seDifference, rci->index});
    for (double v : all)
        require(!std::isinf(v), "no figure is infinite", block);

    // Every line except those quoting the user's text: no word is inf or nan.
    const QStringList lines = block.split(QStringLiteral("\r\n"));
    for (const QString &line : lines)
        for (QChar c : line)
            require(!c.isSpace() || c == QLatin1Char(' '), "no line break or tab but the block's own", block);
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("beobachteter Wert: ")) || line.startsWith(QLatin1String("Wert zu Zeitpunkt 1: "))
            || line.startsWith(QLatin1String("Wert zu Zeitpunkt 2: ")))
            continue;
        auto it = word.globalMatch(line);
        while (it.hasNext()) {
            const QString w = it.next().captured().toLower();
            require(w != QLatin1String("inf") && w != QLatin1String("infinity") && w != QLatin1String("nan"),
                    "no inf or nan in the block", block);
        }
    }
    require(fig.z > 0 && fig.z < 3, "the four levels have a table row", block);

    // Figures that are never negative: a formula's -1 would show there.
    QString tail;
    if (ki) {
        require(lines.contains(QStringLiteral("beobachteter Wert: ") + input.texts[Beobachteterwert1].trimmed()), "the observed value is quoted", block);
        checkInterval(lines, ki->interval, block);
        if (std::isfinite(ki->interval.Lower) && std::isfinite(ki->interval.Upper)) {
            require(ki->interval.Lower <= ki->interval.Upper, "the lower bound is not above the upper one", block);
            require(!ki->einordnung.isEmpty(), "a computable interval is classified", block);
        } else {
            require(block.contains(QStringLiteral("Interpretation: nicht beurteilbar (Konfidenzintervall nicht berechenbar)")), "an interval that cannot be computed is not classified", block);
        }
        if (input.method != Method::Aequivalenz)
            checkFigure(lines, QStringLiteral("wahrer Wert: "), ki->trueScore, block);
    }
    if (ms) {
        checkFigure(lines, QStringLiteral("tau-normierter Messwert Test 1: "), ms->tau1, block);
        checkFigure(lines, QStringLiteral("tau-normierter Messwert Test 2: "), ms->tau2, block);
        checkFigure(lines, QStringLiteral("z-Wert verteilte Prüfgröße (Differenz auf Messungenauigkeit der Tests zurückzuführen): "), ms->z1, block, &tail);
        checkVerdict(ms->z1Significant, ms->z1, tail, block);
        checkFigure(lines, QStringLiteral("z-Wert verteilte Prüfgröße (Differenz auf Messungenauigkeit und unterschiedliche Korrelation der Tests zurückzuführen): "), ms->z2, block, &tail);
        checkVerdict(ms->z2Significant, ms->z2, tail, block);
    }
    if (cd) {
        const QString caption = input.WType == KD2P ? QStringLiteral("Kritische Differenz: ")
            : input.method == Method::Aequivalenz   ? QStringLiteral("Kritische Differenz (Standardmessfehler): ")
                                                    : QStringLiteral("Kritische Differenz (Standardschätzfehler): ");
        checkFigure(lines, caption, cd->critDiff, block);
        checkFigure(lines, QStringLiteral("beobachtete Differenz: "), cd->observedDiff, block);
        checkNonNegative(cd->critDiff, "a critical difference is never negative", block);
        checkNonNegative(cd->observedDiff, "an observed difference is never negative", block);
    }
    if (rci) {
        require(lines.contains(QStringLiteral("Wert zu Zeitpunkt 1: ") + input.texts[Beobachteterwert1].trimmed()), "time 1 is quoted", block);
        require(lines.contains(QStringLiteral("Wert zu Zeitpunkt 2: ") + input.texts[Beobachteterwert2].trimmed()), "time 2 is quoted", block);
        checkFigure(lines, QStringLiteral("Differenz Wert zu Zeitpunkt 2 und Zeitpunkt 1: "), rci->difference, block);
        checkFigure(lines, QStringLiteral("RCI: "), rci->index, block);
        checkFigure(lines, QStringLiteral("kritischer z-Wert: "), fig.z, block);
        checkNonNegative(rci->seMeasurement, "a standard error is never negative", block);
        checkNonNegative(rci->seDifference, "a standard error is never negative", block);
        require((rci->clinicallySignificant == Verdict::Undetermined) == std::isnan(rci->index), "undetermined exactly when the index is not computable", block);
        if (rci->clinicallySignificant == Verdict::Undetermined)
            require(lines.contains(QStringLiteral("Interpretation: Klinische Signifikanz nicht beurteilbar (RCI nicht berechenbar)")), "an undetermined verdict says \"nicht beurteilbar\"", block);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QLocale comma(QLocale::German, QLocale::Germany);
    static const QLocale point(QLocale::English, QLocale::UnitedStates);
    static const char *const levels[] = {"99", "95", "90", "80"};

    if (size < 5)
        return 0;
    input = Input();
    input.WType = data[0] % 4;
    input.method = Method(data[1] % 3);
    input.scoreKind = ScoreKind(data[2] % 8);
    input.twoSided = (data[3] & 1) == 0;
    QLocale::setDefault((data[3] & 2) ? point : comma);
    input.level = QString::fromLatin1(levels[data[4] % 4]);
    input.captions = valuePageCaptions(input.WType);

    const QString rest = size > 6 ? QString::fromUtf8(reinterpret_cast<const char *>(data) + 6, qsizetype(size - 6)) : QString();
    const QStringList texts = rest.split(QLatin1Char('\n'));
    for (int f = 0; f < FieldCount && f < texts.size(); ++f)
        input.texts[f] = texts[f];

    const int calcNumber = 1 + int(size % 50);
    const Result r = run(input, calcNumber);
    if (!r.ok()) {
        require(r.block.isEmpty(), "a run with messages gives no block", r.messages.join(QLatin1Char('\n')));
        for (const QString &m : r.messages)
            require((m.startsWith(QLatin1String("Bitte geben sie eine Zahl ")) || m.startsWith(QLatin1String("Bitte geben Sie in dem Feld ")))
                    && m.endsWith(QLatin1String(" ein.")), "a field message", m);
        return 0;
    }
    require(r.messages.isEmpty(), "a block comes without messages", r.block);
    checkBlock(r, calcNumber);
    return 0;
}
