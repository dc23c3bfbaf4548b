/*
 * Draws a search's history on a PlotCanvas: its values as a polyline, its trial points projected
 * on one coordinate, and single markers. Each drawing first gets a mapping from trial and value to
 * pixels, then passes the mapped places to the canvas. Pen and brush carry over from one drawing
 * to the next. ValuePlot continues its polyline only while the canvas version is the one it noted.
 */
#include "results/window/ProgressPlots.h"

#include <algorithm>
#include <exception>

#include "numerics/Errors.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

constexpr double kPolylineStartY = 100.0;
constexpr int kPenColourStep = 100;

// Compared exactly: a difference in any of these could move vertices already drawn, so it leads to
// a full redraw.
bool SameMapping(const ValueMapping& a, const ValueMapping& b)
{
    return a.ys == b.ys && a.xs == b.xs && a.off == b.off && a.height == b.height;
}

// Centred on the place of a trial, right and bottom edges excluded.
void Square(PlotCanvas& canvas, double x, double y, int before, int after)
{
    canvas.Rectangle(x - before, y - before, x + after, y + after);
}

// The 3 x 3 outline of a projected point, moved in where it would touch the one-pixel frame or
// leave the bitmap: the lower bound maps to row H and trial 0 to column 0, so those points would
// show only a corner of their outline. Points further in keep their place.
void ProjectionSquare(PlotCanvas& canvas, double x, double y, int width, int height)
{
    // A point out of range is not clamped, as that would pull it onto the image; Rectangle then
    // leaves it out.
    if (IsDrawable(x) && IsDrawable(y)) {
        // At width 100, x is held to 2..97, so the outline covers columns 1..3 at one end and
        // 96..98 at the other. The inner max keeps the upper bound from falling below the lower,
        // which std::clamp requires.
        x = std::clamp(x, 2.0, std::max(2.0, width - 3.0));
        y = std::clamp(y, 2.0, std::max(2.0, height - 3.0));
    }
    Square(canvas, x, y, 1, 2);
}

int ProjectedSlots(const SearchTrace& trace)
{
    return std::min(trace.IT, kPointSlots);  // IT beyond the store reads no further
}

}  // namespace

void ValuePlot::Draw(PlotCanvas& canvas, const double* values, int scale, int last, int width,
                     int height, double flatThreshold)
{
    extrema_.Update(values, last);
    ValueMapping mapping;
    std::exception_ptr failure;
    try {
        mapping = MapValues(extrema_.Max(), extrema_.Min(), scale, width, height, flatThreshold);
    } catch (const FloatError&) {
        // Held back until the old plot has been cleared below.
        failure = std::current_exception();
    }

    // An equal version also means that the pen still stands at vertex drawn_->last, where the new
    // segments join on. The height is compared within the mapping.
    const bool unchanged = !failure && drawn_ && drawn_->values == values &&
                           SameMapping(drawn_->mapping, mapping) && drawn_->width == width &&
                           drawn_->version == canvas.Version() && last >= drawn_->last;
    const FloatFlagsGuard offImagePositions;
    const PlotCanvas::Batch batch(canvas);
    int first = unchanged ? drawn_->last + 1 : 0;
    if (!unchanged) {
        edges_.assign(static_cast<std::size_t>(std::max(width, 0)), 0);
        previousEdge_ = 0;
        canvas.Rectangle(0, 0, width, height);
        canvas.MoveTo(0, kPolylineStartY);
        if (failure) {
            // Without a record of a drawing, the next call starts with a full redraw.
            drawn_.reset();
            std::rethrow_exception(failure);
        }
    }
    for (int i = first; i <= last; ++i) {
        const double x = mapping.X(i), y = mapping.Y(values[i]);
        canvas.LineTo(x, y);
        NoteEdge(x, y, height);
    }
    // The version is read after the last LineTo, since each one raises it.
    drawn_ = Drawn{values, mapping, width, last, canvas.Version()};
}

void ValuePlot::NoteEdge(double x, double y, int height)
{
    // The frame is one pixel wide: a vertex on it is hidden as well.
    const std::uint8_t edge = y >= height - 1 ? kBelow : y <= 0 ? kAbove : 0;
    // Two trials in a row on the same side mark the whole stretch between them. At height 100, y =
    // 100 at x = 10 and then y = 99 at x = 14 mark columns 10..14 as kBelow; a change of side
    // marks only the trial's own column.
    const double from = std::max(0.0, (edge & previousEdge_) ? previousX_ : x);
    const double to = std::min(x, static_cast<double>(edges_.size()) - 1);
    for (double column = from; column <= to; ++column)
        edges_[static_cast<std::size_t>(column)] |= edge;
    previousX_ = x;
    previousEdge_ = edge;
}

void MarkMinimum(PlotCanvas& canvas, const double* values, int scale, int index, int width,
                 int height)
{
    const ValueMapping mapping = MapValues(FindMax(values, index), FindMin(values, index), scale,
                                           width, height, kVariantFlatThreshold);
    const FloatFlagsGuard offImagePositions;
    // This raises the canvas version, so the next ValuePlot::Draw on the same canvas redraws it
    // all and the marker goes.
    canvas.SetPen(kRedPen, 2);
    Square(canvas, mapping.X(index), mapping.Y(values[index]), 2, 2);
    canvas.SetPen(kBlackPen, 1);
}

void MarkPoint(PlotCanvas& canvas, const double* lower, const double* upper, const double* point,
               int k, int scale, int index, int width, int height)
{
    const ProjectionMapping mapping =
        MapProjection(lower[k - 1], upper[k - 1], scale, width, height, false);
    const FloatFlagsGuard offImagePositions;
    ProjectionSquare(canvas, mapping.X(index), mapping.Y(point[k - 1]), width, height);
}

void ProjectTrials(PlotCanvas& canvas, const SearchTrace& trace, int k, int first, int last,
                   int width, int height)
{
    const PlotCanvas::Batch batch(canvas);
    const std::size_t coordinate = static_cast<std::size_t>(k) - 1;
    // The mapping takes trace.IT and not last, so a trial lands in the same place whether it is
    // added alone or drawn in a full redraw.
    const ProjectionMapping mapping = MapProjection(trace.Lower.at(coordinate),
                                                    trace.Upper.at(coordinate), trace.IT, width,
                                                    height, true);
    // k = 1 gives black and k = 2 gives 100, a dark red. From k = 4 the number runs into the green
    // byte: 300 is red 44, green 1.
    canvas.SetPenColour((k - 1) * kPenColourStep);
    const FloatFlagsGuard offImagePositions;
    for (int i = std::max(first, 0); i < std::min(last, ProjectedSlots(trace)); ++i) {
        if (const double* point = trace.Points[static_cast<std::size_t>(i)])
            ProjectionSquare(canvas, mapping.X(i), mapping.Y(point[coordinate]), width, height);
    }
}

void RedrawProjection(PlotCanvas& canvas, const SearchTrace& trace, int k, int width, int height)
{
    const PlotCanvas::Batch batch(canvas);
    canvas.SetBrushColour(kWhiteBrush);
    // The frame takes the pen colour the canvas holds now, before ProjectTrials sets its own, so a
    // pen left coloured would tint it.
    canvas.Rectangle(0, 0, width, height);
    ProjectTrials(canvas, trace, k, 0, ProjectedSlots(trace), width, height);
}

}  // namespace sodrava
