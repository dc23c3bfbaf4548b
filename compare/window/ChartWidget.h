#pragma once
#include <QWidget>

#include "charts/Chart.h"

namespace sodrava {

// Shows a chart; it paints through the same layout as the picture files and the report.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void SetChart(charts::Chart chart);
    const charts::Chart& Chart() const { return chart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    charts::Chart chart_;
};

}  // namespace sodrava
