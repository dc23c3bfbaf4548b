#include "results/window/PlotImage.h"

#include <QPainter>

namespace sodrava {

PlotImage::PlotImage(QWidget* parent) : QWidget(parent) {}

void PlotImage::CreateBitmap()
{
    canvas_.Create(width(), height());
    canvas_.Rectangle(0, 0, width(), height());
    update();
}

void PlotImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.Bitmap());
}

}  // namespace sodrava
