/*
 * Shows a PlotCanvas as a widget and lays edge marks and their legend over it at paint time.
 * Drawing through Canvas() does not repaint the widget by itself; CreateBitmap and SetEdgeMarks
 * ask for an update. The marks are kept per bitmap column, apart from the canvas.
 */
#include "results/window/PlotImage.h"

#include <QPainter>

#include "language/window/QtTr.h"
#include "results/window/ProgressPlots.h"

namespace sodrava {

PlotImage::PlotImage(QWidget* parent) : QWidget(parent) {}

void PlotImage::CreateBitmap()
{
    canvas_.Create(width(), height());
    canvas_.Rectangle(0, 0, width(), height());
    update();
}

void PlotImage::SetEdgeMarks(const std::vector<std::uint8_t>& columns)
{
    if (columns == edgeMarks_)
        return;
    edgeMarks_ = columns;
    update();
}

void PlotImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.Bitmap());
    const int bottom = canvas_.Bitmap().height() - 4;  // two rows clear of the frame
    bool any = false;
    for (std::size_t x = 0; x < edgeMarks_.size(); ++x) {
        const int column = static_cast<int>(x);
        if (edgeMarks_[x] & ValuePlot::kBelow)
            painter.fillRect(column - 1, bottom, 3, 2, EdgeMarkColour());
        if (edgeMarks_[x] & ValuePlot::kAbove)
            painter.fillRect(column - 1, 2, 3, 2, EdgeMarkColour());
        any = any || edgeMarks_[x] != 0;
    }
    // A vector of zeros has entries but no marks, so the legend depends on a set bit and not on
    // the size.
    if (!any)
        return;
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    const QString legend = QTr("ties rėmu");
    const int textWidth = painter.fontMetrics().horizontalAdvance(legend);
    const QRect text(width() - textWidth - 4, 3, textWidth, painter.fontMetrics().height());
    // The white box starts 12 pixels left of the text to lie under the colour sample as well,
    // which starts 10 left.
    painter.fillRect(text.adjusted(-12, 0, 1, 0), Qt::white);
    painter.fillRect(text.left() - 10, text.center().y(), 8, 2, EdgeMarkColour());
    painter.setPen(Qt::black);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, legend);
}

}  // namespace sodrava
