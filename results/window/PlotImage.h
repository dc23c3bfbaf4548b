#pragma once
#include <QWidget>

#include <cstdint>
#include <vector>

#include "results/window/PlotCanvas.h"

namespace sodrava {

// An image control: shows its canvas's bitmap at its top left corner. The control follows its
// panel when the window is resized; the bitmap keeps the size it was created with.
class PlotImage : public QWidget {
    Q_OBJECT
public:
    explicit PlotImage(QWidget* parent);

    // The bitmap at the control's present size, with the canvas defaults and a rectangle over
    // it all: white with a one-pixel black frame.
    void CreateBitmap();

    PlotCanvas& Canvas() { return canvas_; }
    const PlotCanvas& Canvas() const { return canvas_; }

    // Marks over the bitmap, on its bottom or top edge, in the columns of trials drawn on the
    // frame or beyond it (ValuePlot::EdgeColumns), with a legend while there are any. The bitmap
    // itself stays as drawn.
    void SetEdgeMarks(const std::vector<std::uint8_t>& columns);
    static QColor EdgeMarkColour() { return QColor(0, 90, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlotCanvas canvas_;
    std::vector<std::uint8_t> edgeMarks_;
};

}  // namespace sodrava
