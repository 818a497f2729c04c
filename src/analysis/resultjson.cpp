#include "resultjson.h"

#include "caseinput.h"
#include "derivedfigures.h"
#include "kinds.h"

#include <QJsonArray>

#include <cmath>

namespace ResultJson {

using namespace Calculation;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString lf(QString text)
{
    return text.replace(CRLF, QStringLiteral("\n"));
}

} // namespace

Value Value::fromNumber(double v)
{
    Value value;
    if (std::isfinite(v)) {
        value.type = Number;
        value.number = v;
    }
    return value;
}

Value Value::fromVerdict(Verdict v)
{
    Value value;
    if (v != Verdict::Undetermined) {
        value.type = Flag;
        value.flag = v == Verdict::Yes;
    }
    return value;
}

Value Value::fromText(const QString &text)
{
    Value value;
    value.type = Text;
    value.text = text;
    return value;
}

QList<Entry> werte(const Input &in, const Figures &f)
{
    const Derived d = derive(in, f);
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const bool meanKnown = CaseInput::meanKnown(in);
    auto num = Value::fromNumber;

    QList<Entry> list = {
        {"mittelwert", num(meanKnown ? f.mean : NaN)},
        {"sd", num(f.sd)},
        {"niveau", num(f.level)},
        {"z_kritisch", num(f.z)},
        {"wert1", num(f.observed1)},
        {"wert2", num(in.WType == KI ? NaN : f.observed2)},
    };
    if (const auto *ki = f.as<KiFigures>()) {
        list << Entry{"untergrenze", num(ki->interval.Lower)} << Entry{"obergrenze", num(ki->interval.Upper)}
             << Entry{"wahrer_wert", num(ki->hasTrueScore ? ki->trueScore : NaN)}
             << Entry{"prozentrang_wert1", num(d.rank1)} << Entry{"prozentrang_untergrenze", num(d.rankLower)}
             << Entry{"prozentrang_obergrenze", num(d.rankUpper)}
             << Entry{"einordnung", Value::fromText(lf(einordnungText(*ki)))};
        return list;
    }
    if (in.WType == KD1P || in.WType == KD2P) {
        const auto *cd = f.as<CritDiffFigures>();
        list << Entry{"kritische_differenz", num(cd ? cd->critDiff : NaN)}
             << Entry{"differenz", num(f.observed1 - f.observed2)}
             << Entry{"signifikant", Value::fromVerdict(cd ? cd->significant : Verdict::Undetermined)}
             << Entry{"p", num(d.p)} << Entry{"prozentrang_wert1", num(d.rank1)}
             << Entry{"prozentrang_wert2", num(d.rank2)};
        if (const auto *ms = f.as<CombinedFigures>()) {
            list << Entry{"tau1", num(ms->tau1)} << Entry{"tau2", num(ms->tau2)} << Entry{"z1", num(ms->z1)}
                 << Entry{"z2", num(ms->z2)} << Entry{"p1", num(d.p1)} << Entry{"p2", num(d.p2)}
                 << Entry{"signifikant1", Value::fromVerdict(ms->z1Significant)}
                 << Entry{"signifikant2", Value::fromVerdict(ms->z2Significant)};
        }
        return list;
    }
    if (const auto *rci = f.as<RciFigures>()) {
        list << Entry{"differenz", num(rci->difference)} << Entry{"se_messfehler", num(rci->seMeasurement)}
             << Entry{"se_differenz", num(rci->seDifference)} << Entry{"rci", num(rci->index)}
             << Entry{"p", num(d.p)} << Entry{"signifikant", Value::fromVerdict(rci->clinicallySignificant)}
             << Entry{"prozentrang_wert1", num(d.rank1)} << Entry{"prozentrang_wert2", num(d.rank2)};
    }
    return list;
}

const QStringList &allKeys()
{
    static const QStringList keys = {
        QStringLiteral("mittelwert"),        QStringLiteral("sd"),
        QStringLiteral("niveau"),            QStringLiteral("z_kritisch"),
        QStringLiteral("wert1"),             QStringLiteral("wert2"),
        QStringLiteral("untergrenze"),       QStringLiteral("obergrenze"),
        QStringLiteral("wahrer_wert"),       QStringLiteral("einordnung"),
        QStringLiteral("kritische_differenz"), QStringLiteral("differenz"),
        QStringLiteral("signifikant"),       QStringLiteral("p"),
        QStringLiteral("tau1"),              QStringLiteral("tau2"),
        QStringLiteral("z1"),                QStringLiteral("z2"),
        QStringLiteral("p1"),                QStringLiteral("p2"),
        QStringLiteral("signifikant1"),      QStringLiteral("signifikant2"),
        QStringLiteral("se_messfehler"),     QStringLiteral("se_differenz"),
        QStringLiteral("rci"),               QStringLiteral("prozentrang_wert1"),
        QStringLiteral("prozentrang_wert2"), QStringLiteral("prozentrang_untergrenze"),
        QStringLiteral("prozentrang_obergrenze"),
    };
    return keys;
}

QJsonValue toJsonValue(const Value &value)
{
    switch (value.type) {
    case Value::Null: break;
    case Value::Number: return value.number;
    case Value::Flag: return value.flag;
    case Value::Text: return value.text;
    }
    return QJsonValue::Null;
}

QJsonObject einstellungen(const Input &in, const Computed &computed)
{
    const Kinds::KindInfo &info = Kinds::info(static_cast<Kind>(in.WType));
    QJsonObject o;
    o.insert(QStringLiteral("methode"),
             info.offersMethod ? QJsonValue(CaseInput::methodName(in.method)) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("seitigkeit"), in.twoSided ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig"));
    QString level = in.level;
    o.insert(QStringLiteral("niveau"), computed.ok() ? QJsonValue(computed.figures.level)
                                                     : QJsonValue(StatistikModule::ParseNumber(level)));
    o.insert(QStringLiteral("skala"), CaseInput::scaleName(in.scoreKind));
    const bool ok = computed.ok();
    o.insert(QStringLiteral("mittelwert"), ok && CaseInput::meanKnown(in) ? QJsonValue(computed.figures.mean)
                                                                          : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("sd"), ok ? QJsonValue(computed.figures.sd) : QJsonValue(QJsonValue::Null));
    return o;
}

QJsonObject toJson(const Input &in, const Computed &computed)
{
    QJsonObject o;
    o.insert(QStringLiteral("analyse"), QString::fromLatin1(Kinds::info(static_cast<Kind>(in.WType)).cliName));
    o.insert(QStringLiteral("ok"), computed.ok());
    o.insert(QStringLiteral("meldungen"), QJsonArray::fromStringList(computed.messages));
    o.insert(QStringLiteral("einstellungen"), einstellungen(in, computed));
    if (!computed.ok()) {
        o.insert(QStringLiteral("titel"), QJsonValue::Null);
        o.insert(QStringLiteral("block"), QJsonValue::Null);
        o.insert(QStringLiteral("werte"), QJsonValue::Null);
        return o;
    }
    o.insert(QStringLiteral("titel"), title(in.WType));
    o.insert(QStringLiteral("block"), lf(renderBlock(in, computed.figures, 1)));
    QJsonObject w;
    for (const Entry &e : werte(in, computed.figures))
        w.insert(QLatin1String(e.key), toJsonValue(e.value));
    o.insert(QStringLiteral("werte"), w);
    return o;
}

QList<Entry> kategorie(const ClinicalSignificance::Result &r)
{
    if (!r.ok())
        return {{"kategorie", Value{}}, {"bereits_funktional", Value{}}};
    Value flag;
    flag.type = Value::Flag;
    flag.flag = r.bereitsFunktional;
    return {{"kategorie", Value::fromText(ClinicalSignificance::kategorieName(r.kategorie))},
            {"bereits_funktional", flag}};
}

QJsonObject toJson(const Input &in, const Computed &computed, const ClinicalSignificance::Grenze &grenze)
{
    QJsonObject o = toJson(in, computed);
    QJsonObject settings = o.value(QStringLiteral("einstellungen")).toObject();
    settings.insert(QStringLiteral("grenzwert"), toJsonValue(Value::fromNumber(grenze.wert)));
    settings.insert(QStringLiteral("richtung"), ClinicalSignificance::richtungName(grenze.richtung));
    o.insert(QStringLiteral("einstellungen"), settings);
    if (computed.ok()) {
        QJsonObject w = o.value(QStringLiteral("werte")).toObject();
        for (const Entry &e : kategorie(ClinicalSignificance::classifyRun(in, computed.figures, grenze)))
            w.insert(QLatin1String(e.key), toJsonValue(e.value));
        o.insert(QStringLiteral("werte"), w);
    }
    return o;
}

QJsonObject refused(const QString &analyse, const QStringList &messages)
{
    QJsonObject o;
    o.insert(QStringLiteral("analyse"), analyse);
    o.insert(QStringLiteral("ok"), false);
    o.insert(QStringLiteral("meldungen"), QJsonArray::fromStringList(messages));
    for (const char *key : {"einstellungen", "titel", "block", "werte"})
        o.insert(QLatin1String(key), QJsonValue::Null);
    return o;
}

} // namespace ResultJson
