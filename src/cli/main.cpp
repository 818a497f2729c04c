// zentu-cli: the calculation run of the desktop program for scripts and for
// checking figures without a display.

#include "calculation.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

using namespace Calculation;

namespace {

const char *const Usage =
    "Aufruf:\n"
    "  zentu-cli ki|kd1p|kd2p|rci [--methode=aequivalenz|regression|ms] [--einseitig|--zweiseitig]\n"
    "            [--niveau=99|95|90|80] [--skala=rohwert|stanine|t|sw|iq|centil|sten]\n"
    "            [--wert1=T] [--wert2=T] [--rel1=T] [--rel2=T] [--mittelwert=T] [--sd=T] [--korrelation=T]\n"
    "  zentu-cli --help | --version\n";

const char *const Help =
    "Berechnet Konfidenzintervall (ki), kritische Differenz einer Person (kd1p) oder\n"
    "zweier Personen (kd2p) und den Reliable Change Index (rci) wie das Programm Zentu\n"
    "und schreibt Titel und Ergebnisblock auf die Standardausgabe.\n"
    "\n"
    "Voreinstellungen: --methode=aequivalenz, --zweiseitig, --niveau=95, --skala=iq;\n"
    "nicht angegebene Werte sind 0. Mittelwert und Standardabweichung sind durch die\n"
    "Skala vorgegeben (iq 100/15, sw 100/10, t 50/10, centil 5/2, sten 5,5/2,\n"
    "stanine 5/2); nur bei --skala=rohwert werden sie angegeben (--mittelwert nur bei\n"
    "ki und kd1p). --korrelation gilt nur für kd1p mit regression oder ms, --rel2 nur\n"
    "für kd1p, --methode nur für ki (aequivalenz, regression) und kd1p.\n"
    "Zahlen dürfen Punkt oder Komma als Dezimalzeichen haben.\n"
    "\n"
    "Beispiele:\n"
    "  zentu-cli ki --wert1=100 --rel1=0.9\n"
    "  zentu-cli kd1p --methode=ms --wert1=110 --wert2=95 --rel1=0.81 --rel2=0.64 --korrelation=0.5\n"
    "  zentu-cli kd2p --wert1=110 --wert2=95 --rel1=0.9\n"
    "  zentu-cli rci --skala=t --wert1=40 --wert2=55 --rel1=0.9 --einseitig\n"
    "\n"
    "Rückgabewert: 0 Ergebnis ausgegeben, 1 Eingabe fehlerhaft (Meldungen auf der\n"
    "Fehlerausgabe), 2 Aufruf fehlerhaft.\n";

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int usageError(const QString &message)
{
    print(stderr, QStringLiteral("zentu-cli: ") + message + QLatin1Char('\n'));
    std::fputs(Usage, stderr);
    return 2;
}

const QMap<QString, Field> ValueOptions = {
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

const QMap<QString, int> Kinds = {
    {QStringLiteral("ki"), KI}, {QStringLiteral("kd1p"), KD1P},
    {QStringLiteral("kd2p"), KD2P}, {QStringLiteral("rci"), RCI},
};

// Whether the values page of the wizard lets the user edit this field with
// these choices; the command line accepts exactly those.
bool fieldUsed(Field f, int kind, Method method, ScoreKind scale)
{
    const bool raw = scale == ScoreKind::Rohwert;
    switch (f) {
    case Beobachteterwert1:
    case Reliabilitaet1: return true;
    case Beobachteterwert2: return kind != KI;
    case Reliabilitaet2: return kind == KD1P;
    case Mittelwert: return raw && (kind == KI || kind == KD1P);
    case Standardabweichung: return raw;
    case Korrelation: return kind == KD1P && method != Method::Aequivalenz;
    case FieldCount: break;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, stdout);
        std::fputs("\n", stdout);
        std::fputs(Help, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        std::fputs("zentu-cli " ZENTU_VERSION "\n", stdout);
        return 0;
    }

    std::optional<int> kind;
    std::optional<Method> method;
    std::optional<bool> twoSided;
    QString level = QStringLiteral("95");
    ScoreKind scale = ScoreKind::IQ;
    QMap<Field, QString> given;

    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--"))) {
            if (kind)
                return usageError(QStringLiteral("Nur eine Analyse angeben: ") + arg);
            if (!Kinds.contains(arg))
                return usageError(QStringLiteral("Unbekannte Analyse: ") + arg);
            kind = Kinds.value(arg);
            continue;
        }
        QString name = arg.mid(2);
        if (name == QLatin1String("einseitig") || name == QLatin1String("zweiseitig")) {
            const bool two = name == QLatin1String("zweiseitig");
            if (twoSided && *twoSided != two)
                return usageError(QStringLiteral("--einseitig und --zweiseitig schließen sich aus."));
            twoSided = two;
            continue;
        }
        QString value;
        const int eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        } else {
            // "--opt VALUE"; the value may start with a minus sign.
            const bool known = ValueOptions.contains(name) || name == QLatin1String("methode")
                || name == QLatin1String("niveau") || name == QLatin1String("skala");
            if (!known)
                return usageError(QStringLiteral("Unbekannte Option: --") + name);
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("Die Option --") + name + QStringLiteral(" braucht einen Wert."));
            value = args.at(++i);
        }

        if (name == QLatin1String("methode")) {
            if (!Methods.contains(value))
                return usageError(QStringLiteral("Unbekannte Methode: ") + value);
            method = Methods.value(value);
        } else if (name == QLatin1String("niveau")) {
            static const QStringList levels = {QStringLiteral("99"), QStringLiteral("95"),
                                               QStringLiteral("90"), QStringLiteral("80")};
            if (!levels.contains(value))
                return usageError(QStringLiteral("Unbekannte Sicherheitswahrscheinlichkeit: ") + value);
            level = value;
        } else if (name == QLatin1String("skala")) {
            if (!Scales.contains(value))
                return usageError(QStringLiteral("Unbekannte Skala: ") + value);
            scale = Scales.value(value);
        } else if (ValueOptions.contains(name)) {
            given.insert(ValueOptions.value(name), value);
        } else {
            return usageError(QStringLiteral("Unbekannte Option: --") + name);
        }
    }

    if (!kind)
        return usageError(QStringLiteral("Keine Analyse angegeben."));

    Input in;
    in.WType = *kind;
    in.twoSided = twoSided.value_or(true);
    in.level = level;
    in.scoreKind = scale;
    in.method = method.value_or(Method::Aequivalenz);
    in.captions = valuePageCaptions(in.WType);

    if (method && !(in.WType == KD1P || (in.WType == KI && *method != Method::MSAnalyse)))
        return usageError(QStringLiteral("Die Methode ") + Methods.key(*method)
                          + QStringLiteral(" gibt es bei dieser Analyse nicht."));
    if (in.WType == KD1P && in.method == Method::MSAnalyse && scale == ScoreKind::Rohwert)
        return usageError(QStringLiteral("Rohwerte sind mit --methode=ms nicht möglich."));

    for (int f = 0; f < FieldCount; ++f)
        in.texts[f] = QStringLiteral("0");
    scorePreset(scale, &in.texts[Mittelwert], &in.texts[Standardabweichung]);
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        if (!fieldUsed(it.key(), in.WType, in.method, scale))
            return usageError(QStringLiteral("Die Option --") + ValueOptions.key(it.key())
                              + QStringLiteral(" wird bei dieser Analyse, Methode oder Skala nicht verwendet."));
        in.texts[it.key()] = it.value();
    }

    const Result result = run(in, 1);
    if (!result.ok()) {
        print(stderr, result.messages.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return 1;
    }
    QString out = result.title + QLatin1Char('\n') + result.block;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    print(stdout, out);
    return 0;
}
