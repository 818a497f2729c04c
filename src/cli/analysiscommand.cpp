// ki, kd1p, kd2p, rci: one run of the calculation, written as the result
// window shows it.

#include "commands.h"

#include "calculation.h"
#include "kinds.h"

#include <QMap>

namespace Cli {

using namespace Calculation;

namespace {

const QMap<QString, Field> FieldOptions = {
    {QStringLiteral("wert1"), Beobachteterwert1}, {QStringLiteral("wert2"), Beobachteterwert2},
    {QStringLiteral("rel1"), Reliabilitaet1},     {QStringLiteral("rel2"), Reliabilitaet2},
    {QStringLiteral("mittelwert"), Mittelwert},   {QStringLiteral("sd"), Standardabweichung},
    {QStringLiteral("korrelation"), Korrelation},
};

const QMap<QString, Method> Methods = {
    {QStringLiteral("aequivalenz"), Method::Aequivalenz},
    {QStringLiteral("regression"), Method::Regression},
    {QStringLiteral("ms"), Method::MSAnalyse},
};

const QMap<QString, ScoreKind> Scales = {
    {QStringLiteral("rohwert"), ScoreKind::Rohwert}, {QStringLiteral("stanine"), ScoreKind::Stanine},
    {QStringLiteral("t"), ScoreKind::TWert},         {QStringLiteral("sw"), ScoreKind::Standardwert},
    {QStringLiteral("iq"), ScoreKind::IQ},           {QStringLiteral("centil"), ScoreKind::Centil},
    {QStringLiteral("sten"), ScoreKind::Sten},
};

const QStringList OwnOptions = {QStringLiteral("methode"), QStringLiteral("niveau"), QStringLiteral("skala"),
                                QStringLiteral("einseitig"), QStringLiteral("zweiseitig")};

} // namespace

int runAnalysis(const Arguments &args, const Io &io)
{
    const QStringList words = args.positional();
    if (words.isEmpty())
        return usageError(io, QStringLiteral("Keine Analyse angegeben."));
    Kind kind = KI;
    if (!Kinds::fromCliName(words.first(), &kind))
        return usageError(io, QStringLiteral("Unbekannte Analyse: ") + words.first());
    if (words.size() > 1)
        return usageError(io, QStringLiteral("Nur eine Analyse angeben: ") + words.at(1));

    Input in;
    in.WType = kind;
    const QString sides = args.sidedness(&in.twoSided);
    if (!sides.isEmpty())
        return usageError(io, sides);

    // Option by option in the order given, so the first fault is named.
    bool methodGiven = false;
    for (const QString &name : args.given()) {
        const QString value = args.value(name);
        if (name == QLatin1String("methode")) {
            if (!Methods.contains(value))
                return usageError(io, QStringLiteral("Unbekannte Methode: ") + value);
            in.method = Methods.value(value);
            methodGiven = true;
        } else if (name == QLatin1String("niveau")) {
            if (!isLevel(value))
                return usageError(io, QStringLiteral("Unbekannte Sicherheitswahrscheinlichkeit: ") + value);
            in.level = value;
        } else if (name == QLatin1String("skala")) {
            if (!Scales.contains(value))
                return usageError(io, QStringLiteral("Unbekannte Skala: ") + value);
            in.scoreKind = Scales.value(value);
        } else if (!FieldOptions.contains(name) && !OwnOptions.contains(name)) {
            return usageError(io, QStringLiteral("Unbekannte Option: --") + name);
        }
    }

    const Kinds::KindInfo &info = Kinds::info(kind);
    if (methodGiven && !(info.offersMethod && Kinds::offersMethod(kind, in.method)))
        return usageError(io, QStringLiteral("Die Methode ") + Methods.key(in.method)
                                  + QStringLiteral(" gibt es bei dieser Analyse nicht."));
    if (in.method == Method::MSAnalyse && in.scoreKind == ScoreKind::Rohwert)
        return usageError(io, QStringLiteral("Rohwerte sind mit --methode=ms nicht möglich."));

    in.captions = Kinds::captions(kind);
    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = QStringLiteral("0");
    scorePreset(in.scoreKind, &in.texts[Mittelwert], &in.texts[Standardabweichung]);
    for (int f = 0; f < FieldCount; ++f) {
        const QString name = FieldOptions.key(Field(f));
        if (!args.isSet(name))
            continue;
        if (!Kinds::editsField(kind, in.method, in.scoreKind, Field(f)))
            return usageError(io, QStringLiteral("Die Option --") + name
                                      + QStringLiteral(" wird bei dieser Analyse, Methode oder Skala nicht verwendet."));
        in.texts[f] = args.value(name);
    }

    const Result result = run(in, 1);
    if (!result.ok()) {
        print(io.err, result.messages.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return 1;
    }
    QString out = result.title + QLatin1Char('\n') + result.block;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    print(io.out, out);
    return 0;
}

} // namespace Cli
