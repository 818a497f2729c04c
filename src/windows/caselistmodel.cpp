#include "caselistmodel.h"

#include "normconvert.h"
#include "statistikmodule.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

#include <cmath>

using namespace Calculation;
using Row = CaseList::RowResult;

namespace {

QString number(double v)
{
    return formatFigure(v);
}

QString rank(double v)
{
    return std::isfinite(v) ? NormConvert::formatProzentrang(v) : QString();
}

QString pValue(double p)
{
    if (!std::isfinite(p))
        return QString();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (p < 0.001)
        return QStringLiteral("< ") + locale.toString(0.001, 'f', 3);
    return locale.toString(p, 'f', 3);
}

QString verdict(Verdict v, const QString &yes, const QString &no)
{
    return v == Verdict::Yes ? yes : v == Verdict::No ? no : QStringLiteral("nicht beurteilbar");
}

// Two figures are the same when they differ by rounding alone.
bool same(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

} // namespace

CaseListModel::CaseListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CaseListModel::setList(const CaseList &list)
{
    const ClinicalSignificance::Grenze grenze = m_list.grenze();
    beginResetModel();
    m_list = list;
    m_list.setGrenze(grenze);
    endResetModel();
    emit resultsChanged();
}

void CaseListModel::setGrenze(const ClinicalSignificance::Grenze &grenze)
{
    m_list.setGrenze(grenze);
    if (rowCount() > 0)
        emit dataChanged(index(0, resultColumn(Kategorie)), index(rowCount() - 1, resultColumn(Kategorie)));
    emit resultsChanged();
}

int CaseListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.rowCount();
}

int CaseListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.columnCount() + ResultColumnCount;
}

QString CaseListModel::resultText(int row, ResultColumn column) const
{
    const Row &r = m_list.result(row);
    if (r.state == Row::Empty)
        return QString();
    if (column == Meldung)
        return r.state == Row::Ok ? QStringLiteral("ok") : r.messages.join(QLatin1Char(' '));
    if (r.state != Row::Ok)
        return QString();
    const Figures &f = r.figures;
    switch (column) {
    case Meldung:
    case ResultColumnCount:
        break;
    case Ergebnis:
        if (const auto *ki = f.as<KiFigures>()) {
            QString text = QStringLiteral("KI ") + number(ki->interval.Lower) + QStringLiteral(" – ")
                + number(ki->interval.Upper);
            const QString einordnung = einordnungText(*ki);
            if (!einordnung.contains(QLatin1Char('\n')) && !einordnung.contains(QLatin1Char('\r')))
                text += QStringLiteral(" (") + einordnung + QLatin1Char(')');
            return text;
        }
        if (const auto *cd = f.as<CritDiffFigures>())
            return QStringLiteral("Differenz ") + number(cd->observedDiff) + QStringLiteral(", kritisch ")
                + number(cd->critDiff) + QStringLiteral(" (")
                + verdict(cd->significant, QStringLiteral("signifikant"), QStringLiteral("nicht signifikant"))
                + QLatin1Char(')');
        if (const auto *ms = f.as<CombinedFigures>())
            return QStringLiteral("z1 ") + number(ms->z1) + QStringLiteral(", z2 ") + number(ms->z2);
        if (const auto *rci = f.as<RciFigures>())
            return QStringLiteral("RCI ") + number(rci->index) + QStringLiteral(" (")
                + verdict(rci->clinicallySignificant, QStringLiteral("reliabel"), QStringLiteral("nicht reliabel"))
                + QLatin1Char(')');
        return QString();
    case PR1: return rank(r.derived.rank1);
    case PR2: return rank(r.derived.rank2);
    case P:
        if (f.as<CombinedFigures>())
            return pValue(r.derived.p1) + QStringLiteral(" / ") + pValue(r.derived.p2);
        return pValue(r.derived.p);
    case Kategorie:
        if (!r.isRci())
            return QString();
        if (!r.grenze.valid())
            return QStringLiteral("kein Grenzwert");
        if (!r.kategorie.ok())
            return QStringLiteral("nicht beurteilbar");
        return ChangePlot::kategorieText(r.kategorie.kategorie)
            + (r.kategorie.bereitsFunktional ? QStringLiteral(" (bereits funktional)") : QString());
    }
    return QString();
}

QVariant CaseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const bool input = column < m_list.columnCount();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return input ? m_list.cell(row, column) : resultText(row, ResultColumn(column - m_list.columnCount()));
    case Qt::ToolTipRole:
        if (m_list.result(row).state == Row::Refused)
            return m_list.result(row).messages.join(QLatin1Char('\n'));
        return {};
    case Qt::BackgroundRole:
        // A refused row stands out; its message says why in words.
        if (m_list.result(row).state == Row::Refused)
            return QBrush(QColor(0xfb, 0xd9, 0xd3));
        if (!input)
            return QBrush(QColor(0xf3, 0xf3, 0xf3));
        return {};
    case Qt::TextAlignmentRole:
        if (!input && column - m_list.columnCount() != Meldung && column - m_list.columnCount() != Ergebnis
            && column - m_list.columnCount() != Kategorie)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

bool CaseListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() >= m_list.columnCount())
        return false;
    const QString text = value.toString();
    if (text == m_list.cell(index.row(), index.column()))
        return false;
    m_list.setCell(index.row(), index.column(), text);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit cellEdited();
    emit resultsChanged();
    return true;
}

Qt::ItemFlags CaseListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < m_list.columnCount())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant CaseListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < m_list.columnCount())
        return m_list.header().at(section);
    static const char *const names[ResultColumnCount] = {"Meldung", "Ergebnis", "PR 1", "PR 2", "p", "Kategorie"};
    return QString::fromUtf8(names[section - m_list.columnCount()]);
}

bool CaseListModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_list.insertRows(row, count);
    endInsertRows();
    emit resultsChanged();
    return true;
}

bool CaseListModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_list.removeRows(row, count);
    endRemoveRows();
    emit resultsChanged();
    return true;
}

ChangePlot::Data CaseListModel::plotData() const
{
    ChangePlot::Data d;
    bool first = true;
    bool oneBand = true, oneScale = true, oneGrenze = true;
    double band = 0;
    ScoreKind scale = ScoreKind::None;
    ClinicalSignificance::Grenze grenze;
    for (int i = 0; i < m_list.rowCount(); ++i) {
        const Row &r = m_list.result(i);
        if (!r.isRci())
            continue;
        const auto *rci = r.figures.as<RciFigures>();
        ChangePlot::Point p;
        p.pre = r.figures.observed1;
        p.post = r.figures.observed2;
        p.kategorie = r.kategorie.kategorie;
        p.bereitsFunktional = r.kategorie.bereitsFunktional;
        p.row = i;
        d.points << p;
        const double rowBand = std::fabs(r.figures.z) * rci->seDifference;
        if (first) {
            band = rowBand;
            scale = r.input.scoreKind;
            grenze = r.grenze;
            first = false;
            continue;
        }
        oneBand = oneBand && same(band, rowBand);
        oneScale = oneScale && scale == r.input.scoreKind;
        oneGrenze = oneGrenze && grenze.valid() == r.grenze.valid()
            && (!grenze.valid() || (same(grenze.wert, r.grenze.wert) && grenze.richtung == r.grenze.richtung));
    }
    if (first)
        return d;
    if (oneBand && std::isfinite(band))
        d.band = band;
    else
        d.notes << QStringLiteral("kein Band: Standardfehler oder z-Werte verschieden");
    if (oneGrenze && grenze.valid()) {
        d.grenzwert = grenze.wert;
        d.richtung = grenze.richtung;
    } else if (!oneGrenze) {
        d.notes << QStringLiteral("keine Grenzlinien: Grenzwerte verschieden");
    }
    if (!oneScale)
        d.notes << QStringLiteral("Achtung: Zeilen mit verschiedenen Skalen");
    return d;
}
