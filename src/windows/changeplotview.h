#pragma once

#include "changeplot.h"

#include <QPointer>
#include <QWidget>

class QItemSelectionModel;

// The change plot on screen. It shares the table's selection model: the
// selected rows are ringed in the plot, and a click on a point selects its
// row.
class ChangePlotView : public QWidget
{
    Q_OBJECT

public:
    explicit ChangePlotView(QWidget *parent = nullptr);

    void setData(ChangePlot::Data data);
    const ChangePlot &plot() const { return m_plot; }
    void setSelectionModel(QItemSelectionModel *selection);

    ChangePlot::Layout currentLayout() const { return m_plot.layout(size()); }

    QSize sizeHint() const override { return {520, 360}; }
    QSize minimumSizeHint() const override { return {320, 220}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ChangePlot m_plot{ChangePlot::Data{}};
    QPointer<QItemSelectionModel> m_selection;
};
