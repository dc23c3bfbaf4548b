/*
 * Draws rectangles and lines without antialiasing into a QImage, working out the pixels in 64-bit
 * integers and clipping them to the bitmap before Qt sees a coordinate. The painter is opened when
 * first needed and closed when the outermost Batch ends, or after a lone line. Create has to come
 * first, as the bitmap is empty until then. Drawing calls raise version_ even when they put down
 * no pixel.
 */
#include "results/window/PlotCanvas.h"

#include <algorithm>

#include "results/PlotMapping.h"

namespace sodrava {

namespace {

using Wide = __int128;

bool Drawable(double x, double y) { return IsDrawable(x) && IsDrawable(y); }

}  // namespace

QRgb ColourToRgb(int colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void PlotCanvas::Create(int width, int height)
{
    // A QPainter has to be gone before the image it paints on is replaced.
    painter_.reset();
    bitmap_ = QImage(width, height, QImage::Format_RGB32);
    bitmap_.fill(Qt::white);
    penColour_ = 0;
    penWidth_ = 1;
    brushColour_ = 0xFFFFFF;
    penX_ = 0.0;
    penY_ = 0.0;
    // The count goes on instead of restarting, so a version noted before Create does not match the
    // new bitmap.
    ++version_;
}

void PlotCanvas::SetPen(int colour, int width)
{
    penColour_ = colour;
    penWidth_ = width;
    ++version_;
}

void PlotCanvas::SetPenColour(int colour) { SetPen(colour, penWidth_); }

void PlotCanvas::SetBrushColour(int colour)
{
    brushColour_ = colour;
    ++version_;
}

PlotCanvas::Batch::Batch(PlotCanvas& canvas) : canvas_(canvas) { ++canvas_.batchDepth_; }

PlotCanvas::Batch::~Batch()
{
    // Batches nest: RedrawProjection holds one around ProjectTrials, which holds its own, and only
    // the outermost closes the painter.
    if (--canvas_.batchDepth_ == 0)
        canvas_.painter_.reset();
}

QPainter& PlotCanvas::Painter()
{
    if (!painter_) {
        painter_.emplace(&bitmap_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
    return *painter_;
}

// Covers columns x1..x2-1 and rows y1..y2-1. The casts to int lose nothing, because they come
// after the clipping. The painter stays open, which is why Rectangle holds a Batch.
void PlotCanvas::Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb)
{
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, bitmap_.width());
    y2 = std::min<std::int64_t>(y2, bitmap_.height());
    if (x2 <= x1 || y2 <= y1)
        return;
    Painter().fillRect(QRect(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1),
                             static_cast<int>(y2 - y1)),
                       QColor(rgb));
}

void PlotCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    ++version_;
    if (!Drawable(x1, y1) || !Drawable(x2, y2))
        return;
    const auto left = static_cast<std::int64_t>(x1), top = static_cast<std::int64_t>(y1);
    const auto right = static_cast<std::int64_t>(x2), bottom = static_cast<std::int64_t>(y2);
    if (right <= left || bottom <= top)
        return;
    const std::int64_t w = std::max(penWidth_, 1);
    const QRgb pen = ColourToRgb(penColour_);
    const Batch batch(*this);
    // With corners (8, 8) and (12, 12) and a pen of 2, the inside is the single pixel (10, 10),
    // the left side columns 8 and 9, the right side 11 and 12.
    Fill(left + w, top + w, right - 1, bottom - 1, ColourToRgb(brushColour_));
    Fill(left, top, right - 1 + w, top + w, pen);
    Fill(left, bottom - 1, right - 1 + w, bottom - 1 + w, pen);
    Fill(left, top, left + w, bottom - 1 + w, pen);
    Fill(right - 1, top, right - 1 + w, bottom - 1 + w, pen);
}

void PlotCanvas::MoveTo(double x, double y)
{
    penX_ = x;
    penY_ = y;
    ++version_;
}

void PlotCanvas::LineTo(double x, double y)
{
    ++version_;
    // The pen position moves before the range check, so a line left out still sets where the next
    // one starts.
    const double fromX = penX_, fromY = penY_;
    penX_ = x;
    penY_ = y;
    if (!Drawable(fromX, fromY) || !Drawable(x, y))
        return;

    // Stepping along the longer axis; pixel k lies at the start plus k steps there and plus the
    // nearest whole fraction of the other axis (halves away from the start). Only the steps
    // inside the bitmap are visited, so a line running far outside costs nothing.
    const auto x0 = static_cast<std::int64_t>(fromX), y0 = static_cast<std::int64_t>(fromY);
    const std::int64_t dx = static_cast<std::int64_t>(x) - x0;
    const std::int64_t dy = static_cast<std::int64_t>(y) - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const std::int64_t steps = xMajor ? adx : ady;
    if (steps == 0)
        return;
    const std::int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t minorSpan = xMajor ? ady : adx;
    const std::int64_t majorLimit = xMajor ? bitmap_.width() : bitmap_.height();
    const std::int64_t minorLimit = xMajor ? bitmap_.height() : bitmap_.width();

    // From x = -1000 to 1000 on a bitmap 300 wide, first becomes 1000 and last 1299: 300 steps
    // instead of 2000.
    std::int64_t first = 0, last = steps - 1;
    if (majorStep > 0) {
        first = std::max(first, -major0);
        last = std::min(last, majorLimit - 1 - major0);
    } else {
        first = std::max(first, major0 - (majorLimit - 1));
        last = std::min(last, major0);
    }
    linePixels_.clear();
    for (std::int64_t k = first; k <= last; ++k) {
        // From (0, 0) to (4, 2) the offsets are 0, 1, 1, 2. Each span can take 32 bits, so twice
        // their product can overflow 64 bits.
        const auto offset = static_cast<std::int64_t>(
            (Wide{2} * k * minorSpan + steps) / (Wide{2} * steps));
        const std::int64_t minor = minor0 + minorStep * offset;
        if (minor < 0 || minor >= minorLimit)
            continue;
        const std::int64_t major = major0 + majorStep * k;
        linePixels_.append(xMajor ? QPoint(static_cast<int>(major), static_cast<int>(minor))
                                  : QPoint(static_cast<int>(minor), static_cast<int>(major)));
    }
    if (linePixels_.isEmpty())
        return;
    QPainter& painter = Painter();
    // Lines are one pixel wide whatever penWidth_ holds; the width counts only in Rectangle.
    painter.setPen(QPen(QColor(ColourToRgb(penColour_)), 1));
    painter.drawPoints(linePixels_);
    if (batchDepth_ == 0)
        painter_.reset();
}

}  // namespace sodrava
