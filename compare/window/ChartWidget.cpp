/*
 * Holds one chart and lays it out anew at the widget's current size on each paint.
 */
#include "compare/window/ChartWidget.h"

#include <QPainter>

#include "compare/window/ChartRender.h"

namespace sodrava {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 220);
    // Qt no longer clears the background before paintEvent, so the chart has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::SetChart(charts::Chart chart)
{
    chart_ = std::move(chart);
    update();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawChart(painter, QRectF(rect()), chart_);
}

}  // namespace sodrava
