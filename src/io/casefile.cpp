#include "casefile.h"

#include "caseinput.h"
#include "kinds.h"
#include "resultjson.h"

#include <charconv>
#include <cmath>

namespace CaseFile {

using namespace Calculation;

namespace {

enum Column { Analyse, Methode, Seitigkeit, Niveau, Skala, FirstValue };

// The value columns after the settings, in inputColumns() order, as fields.
const Field ValueFields[] = {Beobachteterwert1, Beobachteterwert2, Reliabilitaet1, Reliabilitaet2,
                             Mittelwert,        Standardabweichung, Korrelation};

// The figures the input columns already hold.
bool inInputColumns(const QString &key)
{
    return inputColumns().contains(key);
}

const QStringList &figureColumns()
{
    static const QStringList keys = [] {
        QStringList k;
        for (const QString &key : ResultJson::allKeys()) {
            if (!inInputColumns(key))
                k << key;
        }
        return k;
    }();
    return keys;
}

bool isPValue(const char *key)
{
    return qstrcmp(key, "p") == 0 || qstrcmp(key, "p1") == 0 || qstrcmp(key, "p2") == 0;
}

QString formatted(double value, QChar decimalMark, bool significant)
{
    if (!std::isfinite(value))
        return QString();
    char buffer[400];
    const auto result = significant ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4)
                                    : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!significant && text == QLatin1String("-0.00"))
        text.remove(0, 1);
    if (decimalMark != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalMark);
    return text;
}

QString cellText(const char *key, const ResultJson::Value &v, QChar decimalMark)
{
    switch (v.type) {
    case ResultJson::Value::Null: break;
    case ResultJson::Value::Number: return formatted(v.number, decimalMark, isPValue(key));
    case ResultJson::Value::Flag: return v.flag ? QStringLiteral("ja") : QStringLiteral("nein");
    case ResultJson::Value::Text: return QString(v.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return QString();
}

} // namespace

const QStringList &inputColumns()
{
    static const QStringList names = {
        QStringLiteral("analyse"), QStringLiteral("methode"), QStringLiteral("seitigkeit"),
        QStringLiteral("niveau"),  QStringLiteral("skala"),   QStringLiteral("wert1"),
        QStringLiteral("wert2"),   QStringLiteral("rel1"),    QStringLiteral("rel2"),
        QStringLiteral("mittelwert"), QStringLiteral("sd"),   QStringLiteral("korrelation"),
    };
    return names;
}

bool Columns::setHeader(const QStringList &header)
{
    m_header = header;
    m_input = QList<int>(inputColumns().size(), -1);
    m_through.clear();
    for (int i = 0; i < header.size(); ++i) {
        const int known = inputColumns().indexOf(header.at(i).trimmed().toLower());
        if (known >= 0 && m_input[known] < 0)
            m_input[known] = i;
        else
            m_through << i;
    }
    return m_input[Analyse] >= 0;
}

QStringList Columns::passThroughNames() const
{
    return passThrough(m_header);
}

QStringList Columns::passThrough(const QStringList &row) const
{
    QStringList cells;
    cells.reserve(m_through.size());
    for (int i : m_through)
        cells << row.value(i);
    return cells;
}

QStringList Columns::inputCells(const QStringList &row) const
{
    QStringList cells;
    cells.reserve(m_input.size());
    for (int i : m_input)
        cells << (i >= 0 ? row.value(i) : QString());
    return cells;
}

bool Columns::overlong(const QStringList &row) const
{
    for (qsizetype i = m_header.size(); i < row.size(); ++i) {
        if (!row.at(i).trimmed().isEmpty())
            return true;
    }
    return false;
}

CaseRow Columns::read(const QStringList &row) const
{
    CaseRow result;
    auto cell = [&](int column) { return m_input[column] >= 0 ? row.value(m_input[column]) : QString(); };
    // Names are taken as the command line spells them; blanks around them and
    // capitals, which spreadsheets bring in easily, are forgiven.
    auto name = [&](int column) { return cell(column).trimmed().toLower(); };

    result.analyse = cell(Analyse);
    CaseInput::Case c;
    const QString analyse = name(Analyse);
    if (analyse.isEmpty())
        result.messages << QStringLiteral("Keine Analyse angegeben.");
    else if (!Kinds::fromCliName(analyse, &c.kind))
        result.messages << QStringLiteral("Unbekannte Analyse: ") + result.analyse.trimmed();

    const QString method = name(Methode);
    Method m;
    if (!method.isEmpty()) {
        if (CaseInput::methodFromName(method, &m))
            c.method = m;
        else
            result.messages << QStringLiteral("Unbekannte Methode: ") + cell(Methode).trimmed();
    }
    const QString sides = name(Seitigkeit);
    if (sides == QLatin1String("einseitig"))
        c.twoSided = false;
    else if (!sides.isEmpty() && sides != QLatin1String("zweiseitig"))
        result.messages << QStringLiteral("Unbekannte Seitigkeit: ") + cell(Seitigkeit).trimmed();
    const QString level = cell(Niveau).trimmed();
    if (!level.isEmpty()) {
        if (CaseInput::isLevel(level))
            c.level = level;
        else
            result.messages << QStringLiteral("Unbekannte Sicherheitswahrscheinlichkeit: ") + level;
    }
    const QString scale = name(Skala);
    if (!scale.isEmpty() && !CaseInput::scaleFromName(scale, &c.scale))
        result.messages << QStringLiteral("Unbekannte Skala: ") + cell(Skala).trimmed();
    for (int i = 0; i < int(std::size(ValueFields)); ++i) {
        const QString value = cell(FirstValue + i);
        if (!value.trimmed().isEmpty())
            c.values[ValueFields[i]] = value;
    }
    if (overlong(row))
        result.messages << QStringLiteral("Die Zeile hat mehr Zellen als die Kopfzeile.");
    if (!result.messages.isEmpty())
        return result;

    const QString refused = CaseInput::toInput(c, CaseInput::Naming::Columns, &result.input);
    if (!refused.isEmpty()) {
        result.messages << refused;
        return result;
    }
    result.hasInput = true;
    return result;
}

QStringList resultHeader(const QStringList &passThroughNames)
{
    return passThroughNames + inputColumns() + QStringList{QStringLiteral("ok"), QStringLiteral("meldungen")}
        + figureColumns();
}

QStringList resultRow(const QStringList &passThrough, const QStringList &inputCells, const CaseRow &row,
                      const Computed *computed, QChar decimalMark)
{
    const bool ok = row.hasInput && computed && computed->ok();
    QStringList cells = passThrough + inputCells;
    cells << (ok ? QStringLiteral("ja") : QStringLiteral("nein"));
    cells << (row.hasInput && computed ? computed->messages : row.messages).join(QLatin1Char(' '));
    const qsizetype first = cells.size();
    for (qsizetype i = 0; i < figureColumns().size(); ++i)
        cells << QString();
    if (!ok)
        return cells;
    for (const ResultJson::Entry &e : ResultJson::werte(row.input, computed->figures)) {
        const int column = figureColumns().indexOf(QLatin1String(e.key));
        if (column >= 0)
            cells[first + column] = cellText(e.key, e.value, decimalMark);
    }
    return cells;
}

QString formatNumber(double value, QChar decimalMark)
{
    return formatted(value, decimalMark, false);
}

} // namespace CaseFile
