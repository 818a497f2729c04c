#include "caseinput.h"

#include "kinds.h"

namespace CaseInput {

using namespace Calculation;

namespace {

struct MethodName {
    Method method;
    const char *name;
};
const MethodName Methods[] = {
    {Method::Aequivalenz, "aequivalenz"}, {Method::Regression, "regression"}, {Method::MSAnalyse, "ms"}};

struct ScaleName {
    ScoreKind scale;
    const char *name;
};
const ScaleName Scales[] = {
    {ScoreKind::Rohwert, "rohwert"}, {ScoreKind::Stanine, "stanine"}, {ScoreKind::TWert, "t"},
    {ScoreKind::Standardwert, "sw"}, {ScoreKind::IQ, "iq"},           {ScoreKind::Centil, "centil"},
    {ScoreKind::Sten, "sten"},
};

// In the order of the Field enum.
const char *const FieldNames[FieldCount] = {"wert1", "wert2", "rel1", "rel2", "mittelwert", "sd", "korrelation"};

QString named(const QString &name, Naming naming)
{
    return naming == Naming::Options ? QStringLiteral("Die Option --") + name : QStringLiteral("Die Spalte ") + name;
}

} // namespace

QString methodName(Method method)
{
    for (const MethodName &m : Methods) {
        if (m.method == method)
            return QString::fromLatin1(m.name);
    }
    return {};
}

bool methodFromName(const QString &name, Method *method)
{
    for (const MethodName &m : Methods) {
        if (name == QLatin1String(m.name)) {
            *method = m.method;
            return true;
        }
    }
    return false;
}

QString scaleName(ScoreKind scale)
{
    for (const ScaleName &s : Scales) {
        if (s.scale == scale)
            return QString::fromLatin1(s.name);
    }
    return {};
}

bool scaleFromName(const QString &name, ScoreKind *scale)
{
    for (const ScaleName &s : Scales) {
        if (name == QLatin1String(s.name)) {
            *scale = s.scale;
            return true;
        }
    }
    return false;
}

QString fieldName(Field field)
{
    return field >= 0 && field < FieldCount ? QString::fromLatin1(FieldNames[field]) : QString();
}

bool fieldFromName(const QString &name, Field *field)
{
    for (int f = 0; f < FieldCount; ++f) {
        if (name == QLatin1String(FieldNames[f])) {
            *field = Field(f);
            return true;
        }
    }
    return false;
}

bool isLevel(const QString &text)
{
    return text == QLatin1String("99") || text == QLatin1String("95") || text == QLatin1String("90")
        || text == QLatin1String("80");
}

QString toInput(const Case &c, Naming naming, Input *input)
{
    Input in;
    in.WType = c.kind;
    in.twoSided = c.twoSided;
    in.level = c.level;
    in.scoreKind = c.scale;
    in.method = c.method.value_or(Method::Aequivalenz);

    const Kinds::KindInfo &info = Kinds::info(c.kind);
    if (c.method && !(info.offersMethod && Kinds::offersMethod(c.kind, in.method)))
        return QStringLiteral("Die Methode ") + methodName(in.method)
            + QStringLiteral(" gibt es bei dieser Analyse nicht.");
    if (in.method == Method::MSAnalyse && in.scoreKind == ScoreKind::Rohwert)
        return naming == Naming::Options ? QStringLiteral("Rohwerte sind mit --methode=ms nicht möglich.")
                                         : QStringLiteral("Rohwerte sind mit der Methode ms nicht möglich.");

    in.captions = Kinds::captions(c.kind);
    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = QStringLiteral("0");
    scorePreset(in.scoreKind, &in.texts[Mittelwert], &in.texts[Standardabweichung]);
    for (int f = 0; f < FieldCount; ++f) {
        if (!c.values[f])
            continue;
        if (!Kinds::editsField(c.kind, in.method, in.scoreKind, Field(f)))
            return named(fieldName(Field(f)), naming)
                + QStringLiteral(" wird bei dieser Analyse, Methode oder Skala nicht verwendet.");
        in.texts[f] = *c.values[f];
    }
    *input = in;
    return QString();
}

bool meanKnown(const Input &input)
{
    if (input.scoreKind != ScoreKind::Rohwert && input.scoreKind != ScoreKind::None)
        return true;
    return Kinds::usesField(static_cast<Kind>(input.WType), input.method, Mittelwert);
}

} // namespace CaseInput
