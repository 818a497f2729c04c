// zentu-cli: the calculation run of the desktop program for scripts and for
// checking figures without a display.

#include "calculation.h"
#include "normconvert.h"
#include "statistikmodule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace Calculation;

namespace {

const char *const Usage =
    "Aufruf:\n"
    "  zentu-cli ki|kd1p|kd2p|rci [--methode=aequivalenz|regression|ms] [--einseitig|--zweiseitig]\n"
    "            [--niveau=99|95|90|80] [--skala=rohwert|stanine|t|sw|iq|centil|sten]\n"
    "            [--wert1=T] [--wert2=T] [--rel1=T] [--rel2=T] [--mittelwert=T] [--sd=T] [--korrelation=T]\n"
    "  zentu-cli norm --skala=iq|t|sw|z|stanine|sten|centil|pr|rohwert --wert=T [--mittelwert=T --sd=T]\n"
    "            [--rel=T [--niveau=99|95|90|80] [--einseitig|--zweiseitig]] [--format=text|json]\n"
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
    "norm rechnet einen Normwert in die anderen Skalen und den Prozentrang um: z\n"
    "(0/1), iq, t, sw, stanine, sten, centil (C-Wert) und pr (Prozentrang, größer\n"
    "als 0 und kleiner als 100); rohwert mit --mittelwert und --sd der Rohwertnorm,\n"
    "die bei den anderen Skalen den Rohwert mit ausgeben. Mit --rel kommt das\n"
    "Konfidenzintervall des Wertes in jeder Skala dazu. --format=json schreibt ein\n"
    "JSON-Objekt mit ungerundeten Zahlen.\n"
    "\n"
    "Beispiele:\n"
    "  zentu-cli ki --wert1=100 --rel1=0.9\n"
    "  zentu-cli kd1p --methode=ms --wert1=110 --wert2=95 --rel1=0.81 --rel2=0.64 --korrelation=0.5\n"
    "  zentu-cli kd2p --wert1=110 --wert2=95 --rel1=0.9\n"
    "  zentu-cli rci --skala=t --wert1=40 --wert2=55 --rel1=0.9 --einseitig\n"
    "  zentu-cli norm --skala=t --wert=52,5 --rel=0.9\n"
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

// --- zentu-cli norm ----------------------------------------------------------

const QMap<QString, NormConvert::Skala> NormScales = {
    {QStringLiteral("iq"), NormConvert::Skala::IQ},           {QStringLiteral("t"), NormConvert::Skala::T},
    {QStringLiteral("sw"), NormConvert::Skala::SW},           {QStringLiteral("z"), NormConvert::Skala::Z},
    {QStringLiteral("stanine"), NormConvert::Skala::Stanine}, {QStringLiteral("sten"), NormConvert::Skala::Sten},
    {QStringLiteral("centil"), NormConvert::Skala::Centil},   {QStringLiteral("pr"), NormConvert::Skala::Prozentrang},
    {QStringLiteral("rohwert"), NormConvert::Skala::Rohwert},
};

const QStringList NormNumberOptions = {QStringLiteral("wert"), QStringLiteral("mittelwert"), QStringLiteral("sd"),
                                       QStringLiteral("rel")};

// Why the converter refused the input, naming the option to fix.
QString normMessage(const NormConvert::Input &in, NormConvert::Fehler fehler)
{
    using NormConvert::Fehler;
    using NormConvert::Skala;
    switch (fehler) {
    case Fehler::Keiner: break;
    case Fehler::KeineZahl: return QStringLiteral("Bitte geben Sie bei --wert, --mittelwert und --sd endliche Zahlen ein.");
    case Fehler::SdNichtPositiv: return QStringLiteral("Bitte geben Sie bei --sd einen Wert größer als 0 ein.");
    case Fehler::ProzentrangAusserhalb:
        return QStringLiteral("Bitte geben Sie bei --wert einen Prozentrang größer als 0 und kleiner als 100 ein.");
    case Fehler::BandwertUngueltig:
        switch (in.skala) {
        case Skala::Stanine: return QStringLiteral("Bitte geben Sie bei --wert einen ganzzahligen Stanine-Wert von 1 bis 9 ein.");
        case Skala::Sten: return QStringLiteral("Bitte geben Sie bei --wert einen ganzzahligen Sten-Wert von 1 bis 10 ein.");
        default: return QStringLiteral("Bitte geben Sie bei --wert einen ganzzahligen C-Wert von 0 bis 10 ein.");
        }
    case Fehler::ReliabilitaetAusserhalb: return QStringLiteral("Bitte geben Sie bei --rel einen Wert zwischen 0 und 1 ein.");
    case Fehler::NiveauUngueltig: return QStringLiteral("Für diese Sicherheitswahrscheinlichkeit gibt es keinen kritischen z-Wert.");
    }
    return QString();
}

QString normText(const NormConvert::Input &in, const NormConvert::Result &r)
{
    using StatistikModule::FormatValue;
    const bool interval = r.hasInterval();
    QString text;
    if (interval) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        text += QStringLiteral("Konfidenzintervall: Reliabilität ") + locale.toString(in.reliabilitaet, 'g', 15)
            + QStringLiteral("; ")
            + (in.zweiseitig ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig"))
            + QStringLiteral("; Sicherheitswahrscheinlichkeit: ") + QString::number(in.niveau) + QLatin1Char('\n');
    }
    auto line = [&](const QString &name, const QString &value, const QString &lower = {}, const QString &upper = {}) {
        text += name + QStringLiteral(": ") + value;
        if (interval && !lower.isEmpty())
            text += QStringLiteral(" (") + lower + QStringLiteral(" bis ") + upper + QLatin1Char(')');
        text += QLatin1Char('\n');
    };
    auto continuous = [&](const QString &name, double value, const NormConvert::Bounds &b) {
        line(name, FormatValue(value), FormatValue(b.lower), FormatValue(b.upper));
    };
    continuous(QStringLiteral("z"), r.z, r.zBereich);
    continuous(QStringLiteral("IQ"), r.iq, r.iqBereich);
    continuous(QStringLiteral("T-Wert"), r.t, r.tBereich);
    continuous(QStringLiteral("SW"), r.sw, r.swBereich);
    if (!std::isnan(r.rohwert))
        continuous(QStringLiteral("Rohwert"), r.rohwert, r.rohwertBereich);
    line(QStringLiteral("Stanine"), QString::number(r.stanine));
    line(QStringLiteral("Sten"), QString::number(r.sten));
    line(QStringLiteral("C-Wert"), QString::number(r.centil));
    line(QStringLiteral("Prozentrang"), NormConvert::formatProzentrang(r.prozentrang),
         NormConvert::formatProzentrang(r.prozentrangBereich.lower),
         NormConvert::formatProzentrang(r.prozentrangBereich.upper));
    return text;
}

QString normJson(const NormConvert::Result &r)
{
    QJsonObject o;
    auto continuous = [&](const QString &key, double value, const NormConvert::Bounds &b) {
        o.insert(key, value);
        if (r.hasInterval()) {
            o.insert(QStringLiteral("untergrenze_") + key, b.lower);
            o.insert(QStringLiteral("obergrenze_") + key, b.upper);
        }
    };
    continuous(QStringLiteral("z"), r.z, r.zBereich);
    continuous(QStringLiteral("iq"), r.iq, r.iqBereich);
    continuous(QStringLiteral("t"), r.t, r.tBereich);
    continuous(QStringLiteral("sw"), r.sw, r.swBereich);
    if (!std::isnan(r.rohwert))
        continuous(QStringLiteral("rohwert"), r.rohwert, r.rohwertBereich);
    o.insert(QStringLiteral("stanine"), r.stanine);
    o.insert(QStringLiteral("sten"), r.sten);
    o.insert(QStringLiteral("centil"), r.centil);
    continuous(QStringLiteral("prozentrang"), r.prozentrang, r.prozentrangBereich);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

// The arguments after "norm".
int runNorm(const QStringList &args)
{
    std::optional<NormConvert::Skala> skala;
    std::optional<bool> twoSided;
    std::optional<QString> level;
    bool json = false;
    QMap<QString, QString> numbers;

    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--")))
            return usageError(QStringLiteral("Nur ein Befehl ist möglich: ") + arg);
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
        const bool known = NormNumberOptions.contains(name.left(eq)) || name.left(eq) == QLatin1String("skala")
            || name.left(eq) == QLatin1String("niveau") || name.left(eq) == QLatin1String("format");
        if (!known) {
            if (eq >= 0)
                name.truncate(eq);
            if (ValueOptions.contains(name) || name == QLatin1String("methode"))
                return usageError(QStringLiteral("Die Option --") + name + QStringLiteral(" wird bei norm nicht verwendet."));
            return usageError(QStringLiteral("Unbekannte Option: --") + name);
        }
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        } else {
            // "--opt VALUE"; the value may start with a minus sign.
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("Die Option --") + name + QStringLiteral(" braucht einen Wert."));
            value = args.at(++i);
        }

        if (name == QLatin1String("skala")) {
            if (!NormScales.contains(value))
                return usageError(QStringLiteral("Unbekannte Skala: ") + value);
            skala = NormScales.value(value);
        } else if (name == QLatin1String("niveau")) {
            static const QStringList levels = {QStringLiteral("99"), QStringLiteral("95"),
                                               QStringLiteral("90"), QStringLiteral("80")};
            if (!levels.contains(value))
                return usageError(QStringLiteral("Unbekannte Sicherheitswahrscheinlichkeit: ") + value);
            level = value;
        } else if (name == QLatin1String("format")) {
            if (value != QLatin1String("text") && value != QLatin1String("json"))
                return usageError(QStringLiteral("Unbekanntes Format: ") + value);
            json = value == QLatin1String("json");
        } else {
            numbers.insert(name, value);
        }
    }

    if (!skala)
        return usageError(QStringLiteral("Die Option --skala fehlt."));
    if (!numbers.contains(QStringLiteral("wert")))
        return usageError(QStringLiteral("Die Option --wert fehlt."));
    const bool mean = numbers.contains(QStringLiteral("mittelwert"));
    const bool sd = numbers.contains(QStringLiteral("sd"));
    if (*skala == NormConvert::Skala::Rohwert && !(mean && sd))
        return usageError(QStringLiteral("Bei --skala=rohwert werden --mittelwert und --sd gebraucht."));
    if (mean != sd)
        return usageError(QStringLiteral("--mittelwert und --sd nur zusammen angeben."));
    if ((level || twoSided) && !numbers.contains(QStringLiteral("rel")))
        return usageError(QStringLiteral("--niveau, --einseitig und --zweiseitig gelten nur mit --rel."));

    NormConvert::Input in;
    in.skala = *skala;
    in.zweiseitig = twoSided.value_or(true);
    in.niveau = level.value_or(QStringLiteral("95")).toDouble();
    QStringList messages;
    for (const QString &option : NormNumberOptions) {
        if (!numbers.contains(option))
            continue;
        QString text = numbers.value(option);
        if (!StatistikModule::IsNumber(text)) {
            messages << QStringLiteral("Bitte geben Sie bei --") + option + QStringLiteral(" eine Zahl ein.");
            continue;
        }
        const double v = StatistikModule::ParseNumber(text);
        if (option == QLatin1String("wert"))
            in.wert = v;
        else if (option == QLatin1String("mittelwert"))
            in.mittelwert = v;
        else if (option == QLatin1String("sd"))
            in.sd = v;
        else
            in.reliabilitaet = v;
    }
    if (!messages.isEmpty()) {
        print(stderr, messages.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return 1;
    }

    const NormConvert::Result r = NormConvert::convert(in);
    if (!r.ok()) {
        print(stderr, normMessage(in, r.fehler) + QLatin1Char('\n'));
        return 1;
    }
    // A raw score far out on a narrow scale can leave the range of numbers.
    for (double v : {r.z, r.iq, r.t, r.sw, r.zBereich.lower, r.zBereich.upper}) {
        if (std::isinf(v)) {
            print(stderr, QStringLiteral("Der Wert liegt zu weit vom Mittelwert entfernt, um ihn umzurechnen.\n"));
            return 1;
        }
    }
    print(stdout, json ? normJson(r) : normText(in, r));
    return 0;
}

// Where the first word stands that is neither an option nor an option's
// value: the command. -1 without one.
int commandIndex(const QStringList &args)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--")))
            return i;
        const QString name = arg.mid(2);
        const bool takesNext = !name.contains(QLatin1Char('='))
            && (ValueOptions.contains(name) || NormNumberOptions.contains(name) || name == QLatin1String("methode")
                || name == QLatin1String("niveau") || name == QLatin1String("skala")
                || name == QLatin1String("format"));
        if (takesNext)
            ++i;
    }
    return -1;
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

    const int command = commandIndex(args);
    if (command >= 0 && args.at(command) == QLatin1String("norm")) {
        args.removeAt(command);
        return runNorm(args);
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
