#pragma once

#include "statistikmodule.h"

#include <QString>
#include <QStringList>

#include <array>

// The calculation run behind "&Berechnen": field checks, the four analyses and
// the numbered result block. Pure functions of a plain input; no widgets here.
namespace Calculation {

enum Kind { KI = 0, KD1P = 1, KD2P = 2, RCI = 3 };

// The seven numeric fields of the values page, in the order they are checked.
enum Field {
    Beobachteterwert1,
    Beobachteterwert2,
    Reliabilitaet1,
    Reliabilitaet2,
    Mittelwert,
    Standardabweichung,
    Korrelation,
    FieldCount
};

enum class Method { Aequivalenz, Regression, MSAnalyse };

// Order of the score options on the page; None when no option is selected.
enum class ScoreKind { None, Rohwert, Stanine, TWert, Standardwert, IQ, Centil, Sten };

using FieldTexts = std::array<QString, FieldCount>;

struct Input {
    int WType = KI;
    FieldTexts texts;     // the text boxes as typed
    FieldTexts captions;  // the labels' captions as the values page shows them
    QString level = QStringLiteral("95"); // text of the confidence-level list
    bool twoSided = true;
    Method method = Method::Aequivalenz;
    ScoreKind scoreKind = ScoreKind::IQ;
};

// A verdict that rests on a figure that could not be computed is Undetermined.
enum class Verdict { No, Yes, Undetermined };

// The figures of one run. Only those of the analysis that ran are set; a figure
// that cannot be computed is NaN (it prints as "nicht berechenbar").
struct Figures {
    double mean = 0, sd = 0, level = 0, z = 0;
    double observed1 = 0, observed2 = 0;
    // KI
    StatistikModule::Interval interval;
    double trueScore = 0;       // estimation method only
    bool hasTrueScore = false;
    QString classification;     // the interpretation text after "Interpretation: ", or the advice
    // KD1P / KD2P
    double critDiff = 0;
    double observedDiff = 0;
    // KD1P combined method
    double tau1 = 0, tau2 = 0, z1 = 0, z2 = 0;
    Verdict z1Significant = Verdict::No, z2Significant = Verdict::No;
    // RCI
    double difference = 0, seMeasurement = 0, seDifference = 0, index = 0;
    Verdict clinicallySignificant = Verdict::No;
};

struct Result {
    QStringList messages; // field-check messages in field order; non-empty: the run stopped
    int firstFailedField = -1; // the Field of the first message, -1 without messages
    QString title;
    QString block;        // "<n>. Berechnung:" ... lines joined by CR LF, two line breaks at the end
    Figures figures;
    bool ok() const { return messages.isEmpty(); }
};

// One run, numbered `calcNumber` (the caller owns the counter and raises it
// only when ok()).
Result run(const Input &input, int calcNumber);

// The printed form of a figure: FormatValue, or "nicht berechenbar".
QString formatFigure(double value);

// Preset texts of mean and standard deviation for a kind of score, as the
// values page fills them in; false for raw scores (and no selection).
bool scorePreset(ScoreKind kind, QString *mean, QString *sd);

// Captions of the values page for an analysis after its field rules ran.
FieldTexts valuePageCaptions(int wType);

} // namespace Calculation
