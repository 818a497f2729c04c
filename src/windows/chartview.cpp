#include "chartview.h"

#include <QPainter>

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Grafik des Ergebnisses"));
    setFocusPolicy(Qt::NoFocus);
    clear();
}

void ChartView::setChart(const Chart &chart)
{
    m_chart = chart;
    setAccessibleDescription(chart.description());
    update();
}

void ChartView::clear()
{
    m_chart.reset();
    setAccessibleDescription(QStringLiteral("Noch keine Berechnung."));
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_chart) {
        m_chart->paint(&p, size());
        return;
    }
    p.fillRect(rect(), Qt::white);
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Noch keine Berechnung"));
}
