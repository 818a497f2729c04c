#pragma once

#include "caselist.h"
#include "changeplot.h"

#include <QAbstractTableModel>

// The case list as a table: the file's columns, editable as typed, then the
// results of each row (read only), computed again as a cell changes. A row
// that cannot run is tinted and names its message.
class CaseListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The result columns after the file's own.
    enum ResultColumn { Meldung, Ergebnis, PR1, PR2, P, Kategorie, ResultColumnCount };

    explicit CaseListModel(QObject *parent = nullptr);

    CaseList &list() { return m_list; }
    const CaseList &list() const { return m_list; }
    // Replaces the list (a file opened, a new list).
    void setList(const CaseList &list);
    void setGrenze(const ClinicalSignificance::Grenze &grenze);

    int inputColumnCount() const { return m_list.columnCount(); }
    int resultColumn(ResultColumn column) const { return m_list.columnCount() + column; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // The text a result column shows for a row.
    QString resultText(int row, ResultColumn column) const;

    // The RCI rows as the change plot shows them, with the cut-off and the
    // band where all rows share one.
    ChangePlot::Data plotData() const;

signals:
    // A cell, a row or the cut-off changed the results.
    void resultsChanged();
    // The user changed a cell.
    void cellEdited();

private:
    CaseList m_list;
};
