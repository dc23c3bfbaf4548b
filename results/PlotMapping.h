#pragma once
#include "numerics/VectorHelpers.h"

namespace sodrava {

// Arithmetic of the progress plots, shared by the desktop window and the batch tool so that a
// run fails the same way in both (a zero scale or span is a division by zero).

// Flat-range thresholds of the value plot: the window's own, and the methods' variants.
inline constexpr double kOwnFlatThreshold = 1e-15;
inline constexpr double kVariantFlatThreshold = 0.0;

// Layout sizes of the plot surfaces.
inline constexpr int kProjectionWidth = 248, kProjectionHeight = 122;  // Image2
inline constexpr int kValuePlotWidth = 257, kValuePlotHeight = 135;    // Image3

// Largest of values[0..last], starting from 0.0; smallest, starting from 1.796E16.
double FindMax(const double* values, int last);
double FindMin(const double* values, int last);

// Nearest whole number, halves to even (as a double, exact for every pixel that can be drawn).
double Rnd(double z);
// Whether a pixel coordinate lies inside the 32-bit range; others are left undrawn.
bool IsDrawable(double pixel);

// Pixel of trial j and of a value (or coordinate) y on a plot surface.
struct PlotMapping {
    double ys = 0.0;
    double xs = 0.0;
    double off = 0.0;
    int height = 0;

    double X(int trial) const { return Rnd(trial * xs); }
    double Y(double y) const { return height - Rnd(y * ys) + off; }
};
using ValueMapping = PlotMapping;
using ProjectionMapping = PlotMapping;

// Mapping of the value plot from the extrema of the values drawn; raises FloatError.
ValueMapping MapValues(double mx, double mn, int scale, int width, int height,
                       double flatThreshold);

// Mapping of the projection plot for one coordinate's bounds; with substituteSmallSpan a span
// below 1e-6 counts as 1e-6 (the full redraw only). Raises FloatError.
ProjectionMapping MapProjection(double lower, double upper, int scale, int width, int height,
                                bool substituteSmallSpan);

// FindMax and FindMin of a growing value history, continued from the last call instead of
// rescanned: the values already seen never change during a run.
class ValueExtrema {
public:
    void Update(const double* values, int last);
    double Max() const { return max_; }
    double Min() const { return min_; }

private:
    const double* values_ = nullptr;
    int last_ = -1;
    double max_ = 0.0;
    double min_ = kLargeValue;
};

}  // namespace sodrava
