#include "kinds.h"

namespace Kinds {

namespace {

const KindInfo Table[] = {
    {Calculation::KI, "KI", "ki", 0, true, false, 20010},
    {Calculation::KD1P, "KD1P", "kd1p", 0, true, true, 30010},
    {Calculation::KD2P, "KD2P", "kd2p", 1, false, false, 40010},
    {Calculation::RCI, "RCI", "rci", 1, false, false, 50010},
};

// Topics by page; the page names carry their own numbering per kind.
const char *const PageTopics[4][4] = {
    {"KI_1_Berechnungsart.htm", "KI_2_Konfidenzintervallsart.htm", "KI_3_Messwerteart.htm",
     "KI_4_Messwerte.htm"},
    {"KD1P_1_Berechnungsart.htm", "KD1P_2_Konfidenzintervallsart.htm", "KD1P_3_Messwerteart.htm",
     "KD1P_4_Messwert.htm"},
    {nullptr, "KD2P_1_Konfidenzintervallsart.htm", "KD2P_2_Messwerteart.htm", "KD2P_3_Messwert.htm"},
    {nullptr, "RCI_1_Konfidenzintervallsart.htm", "RCI_2_Messwerteart.htm", "RCI_3_Messwerte.htm"},
};

const char *const ResultTopics[4] = {"KI_5_Interpretationshilfe.htm", "KD1P_5_Interpretationshilfe.htm",
                                     "KD2P_4_Interpretationshilfe.htm", "RCI_4_Interpretationshilfe.htm"};

bool valid(Kind kind) { return kind >= Calculation::KI && kind <= Calculation::RCI; }

} // namespace

const KindInfo &info(Kind kind)
{
    return Table[valid(kind) ? kind : Calculation::KI];
}

bool fromCliName(const QString &cliName, Kind *kind)
{
    for (const KindInfo &k : Table) {
        if (cliName == QLatin1String(k.cliName)) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

bool usesField(Kind kind, Method method, Field field)
{
    switch (field) {
    case Calculation::Beobachteterwert1:
    case Calculation::Reliabilitaet1:
    case Calculation::Standardabweichung: return true;
    case Calculation::Beobachteterwert2: return kind != Calculation::KI;
    case Calculation::Reliabilitaet2: return kind == Calculation::KD1P;
    case Calculation::Mittelwert: return kind == Calculation::KI || kind == Calculation::KD1P;
    case Calculation::Korrelation: return kind == Calculation::KD1P && method != Method::Aequivalenz;
    case Calculation::FieldCount: break;
    }
    return false;
}

bool editsField(Kind kind, Method method, ScoreKind scale, Field field)
{
    if (field == Calculation::Mittelwert || field == Calculation::Standardabweichung)
        return scale == ScoreKind::Rohwert && usesField(kind, method, field);
    return usesField(kind, method, field);
}

bool offersMethod(Kind kind, Method method)
{
    const KindInfo &k = info(kind);
    return method == Method::Aequivalenz || (k.offersMethod && (method != Method::MSAnalyse || k.offersCombined));
}

Calculation::FieldTexts captions(Kind kind)
{
    using namespace Calculation;
    FieldTexts c = {QStringLiteral("beobachteter Wert 1:"), QStringLiteral("beobachteter Wert 2:"),
                    QStringLiteral("Reliabilität 1:"),      QStringLiteral("Reliabilität 2:"),
                    QStringLiteral("Mittelwert:"),          QStringLiteral("Standardabweichung:"),
                    QStringLiteral("Korrelation:")};
    if (kind == KI)
        c[Beobachteterwert1] = QStringLiteral("beobachteter Wert:");
    if (kind != KD1P)
        c[Reliabilitaet1] = QStringLiteral("Reliabilität:");
    if (kind == RCI) {
        c[Beobachteterwert1] = QStringLiteral("Wert Zeitpunkt 1: ");
        c[Beobachteterwert2] = QStringLiteral("Wert Zeitpunkt 2: ");
        c[Standardabweichung] = QStringLiteral("Standardabweichung Norm: ");
    }
    return c;
}

QString pageTopic(Kind kind, int page)
{
    if (!valid(kind) || page < 0 || page > 3 || !PageTopics[kind][page])
        return QString();
    return QString::fromLatin1(PageTopics[kind][page]);
}

QString resultTopic(Kind kind)
{
    return valid(kind) ? QString::fromLatin1(ResultTopics[kind]) : QString();
}

int contextId(Kind kind, int page)
{
    const KindInfo &k = info(kind);
    return k.helpIdBase + 10 * (page - k.firstPage);
}

} // namespace Kinds
