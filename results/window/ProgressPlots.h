#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "app/SearchTrace.h"
#include "results/window/PlotCanvas.h"
#include "results/PlotMapping.h"

namespace sodrava {

// The value plot (Isvesk_Reiksme): a polyline from (0, 100) through the vertices of trials
// 0..last. While its mapping stays the same and nothing else drew on the canvas, a call for a
// longer history only adds the new segments: the earlier ones would be drawn again in the same
// order and the same colour, so the picture is the one a full redraw leaves.
class ValuePlot {
public:
    // Columns of trials whose vertex falls on the frame or outside, and of the stretch between
    // two such trials in a row: the least values lie one row below the bitmap, so without a mark
    // they would not be seen.
    enum Edge : std::uint8_t { kBelow = 1, kAbove = 2 };

    // width, height: the present size of the image control. A zero scale is a FloatError, raised
    // after the plot has been cleared.
    void Draw(PlotCanvas& canvas, const double* values, int scale, int last, int width, int height,
              double flatThreshold);
    // Per column of the plot, the Edge bits of the trials drawn there.
    const std::vector<std::uint8_t>& EdgeColumns() const { return edges_; }

private:
    struct Drawn {
        const double* values;
        ValueMapping mapping;
        int width;
        int last;
        std::uint64_t version;
    };

    void NoteEdge(double x, double y, int height);

    ValueExtrema extrema_;
    std::optional<Drawn> drawn_;
    std::vector<std::uint8_t> edges_;
    double previousX_ = 0.0;
    std::uint8_t previousEdge_ = 0;
};

// The minimum marker (Isvesk_Min_Reiksme): a red square, pen two pixels wide, centred on the
// vertex of trial index; the pen is black and one pixel wide afterwards.
void MarkMinimum(PlotCanvas& canvas, const double* values, int scale, int index, int width,
                 int height);

// The point marker (Isvesk_XProj): a 3 x 3 outline around the place of point as trial index, in
// the canvas's pen and brush. k is the chosen coordinate (1..N). A zero span or scale is a
// FloatError.
void MarkPoint(PlotCanvas& canvas, const double* lower, const double* upper, const double* point,
               int k, int scale, int index, int width, int height);

// The drawing of the projection redraw (Isvesk_XProj_N): cleared with a white brush, then the
// trace's points 0..IT-1 for coordinate k (a span below 1e-6 counts as 1e-6) in the pen colour
// (k - 1) * 100, which the caller turns back to black. Slots that hold no point are left out.
void RedrawProjection(PlotCanvas& canvas, const SearchTrace& trace, int k, int width, int height);

// Trials first..last-1 of the trace (within what the redraw shows) drawn as the redraw draws
// them, on top of what the canvas holds, leaving the pen in the redraw's colour.
void ProjectTrials(PlotCanvas& canvas, const SearchTrace& trace, int k, int first, int last,
                   int width, int height);

}  // namespace sodrava
