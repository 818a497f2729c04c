#include "changeplotview.h"

#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>

ChangePlotView::ChangePlotView(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Veränderungsdiagramm"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChangePlotView::setData(ChangePlot::Data data)
{
    m_plot = ChangePlot(std::move(data));
    setAccessibleDescription(m_plot.legendLines().join(QStringLiteral("; ")));
    update();
}

void ChangePlotView::setSelectionModel(QItemSelectionModel *selection)
{
    if (m_selection)
        disconnect(m_selection, nullptr, this, nullptr);
    m_selection = selection;
    if (selection)
        connect(selection, &QItemSelectionModel::selectionChanged, this, qOverload<>(&QWidget::update));
}

void ChangePlotView::paintEvent(QPaintEvent *)
{
    QSet<int> selected;
    if (m_selection) {
        for (const QModelIndex &index : m_selection->selectedRows())
            selected.insert(index.row());
    }
    QPainter painter(this);
    m_plot.paint(&painter, size(), selected);
}

void ChangePlotView::mousePressEvent(QMouseEvent *event)
{
    const int row = m_plot.rowAt(currentLayout(), event->position());
    if (row < 0 || !m_selection || !m_selection->model())
        return QWidget::mousePressEvent(event);
    const QModelIndex index = m_selection->model()->index(row, 0);
    m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
