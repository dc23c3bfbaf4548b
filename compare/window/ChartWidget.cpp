/*
 * Keeps the last chart model it was given and paints it whenever Qt asks.
 */
#include "compare/window/ChartWidget.h"

#include <QPainter>

#include "compare/window/ChartRender.h"

namespace sodrava {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 220);
    // Qt need not clear the background first, since DrawChart fills the whole area white.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::SetModel(ChartModel model)
{
    model_ = std::move(model);
    update();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawChart(painter, QRectF(rect()), model_);
}

}  // namespace sodrava
