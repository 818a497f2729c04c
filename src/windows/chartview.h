#pragma once

#include "chart.h"

#include <QWidget>

#include <optional>

// The chart of the latest result in the result window; empty (white, with a
// short line) before the first run.
class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    void setChart(const Chart &chart);
    void clear();
    const std::optional<Chart> &chart() const { return m_chart; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Chart> m_chart;
};
