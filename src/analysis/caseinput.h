#pragma once

#include "calculation.h"

#include <QString>

#include <array>
#include <optional>

// A case as the command line and case files name it (the analysis, its
// settings by name, the typed values), turned into the run's input by one set
// of rules, so that a row of a file runs exactly as the same options would.
namespace CaseInput {

using Calculation::Field;
using Calculation::Kind;
using Calculation::Method;
using Calculation::ScoreKind;

// The names of methods, scales and value fields, as options and columns
// spell them: aequivalenz regression ms; rohwert stanine t sw iq centil sten;
// wert1 wert2 rel1 rel2 mittelwert sd korrelation.
QString methodName(Method method);
bool methodFromName(const QString &name, Method *method);
QString scaleName(ScoreKind scale);
bool scaleFromName(const QString &name, ScoreKind *scale);
QString fieldName(Field field);
bool fieldFromName(const QString &name, Field *field);
// The levels the critical z table has: 99, 95, 90, 80.
bool isLevel(const QString &text);

struct Case {
    Kind kind = Calculation::KI;
    std::optional<Method> method; // not given: aequivalenz, and no check against the kind
    bool twoSided = true;
    QString level = QStringLiteral("95");
    ScoreKind scale = ScoreKind::IQ;
    std::array<std::optional<QString>, Calculation::FieldCount> values; // the values given
};

// How a message names a setting: "--wert2" on the command line, "wert2" as
// a column of a case file.
enum class Naming { Options, Columns };

// Checks the choices against each other and fills `input` as the values page
// would hold it: values not given are 0, mean and SD come from the scale.
// Empty on success, else why the case cannot run (one sentence).
QString toInput(const Case &c, Naming naming, Calculation::Input *input);

// Whether the run knows the mean and SD of its scores: a norm scale, or raw
// scores where the analysis reads the mean (KI, KD1P).
bool meanKnown(const Calculation::Input &input);

} // namespace CaseInput
