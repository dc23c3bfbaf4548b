/*
 * Turns trial numbers and values into pixel positions. MapValues and MapProjection choose a range
 * and pass it to Map, which works out the scales and the offset that PlotMapping applies.
 * ValueExtrema keeps the extremes of a growing array without rescanning it.
 */
#include "results/PlotMapping.h"

#include <cmath>

#include "numerics/Errors.h"

namespace sodrava {

// Gives 0.0 when no value is above zero or when last is -1.
double FindMax(const double* values, int last)
{
    double result = 0.0;
    for (int i = 0; i <= last; ++i)
        if (values[i] > result)
            result = values[i];
    return result;
}

double FindMin(const double* values, int last)
{
    double result = kLargeValue;
    for (int i = 0; i <= last; ++i)
        if (values[i] < result)
            result = values[i];
    return result;
}

double Rnd(double z) { return std::nearbyint(z); }

bool IsDrawable(double pixel) { return pixel >= -2147483648.0 && pixel <= 2147483647.0; }

namespace {

// The range a plot's height covers runs from low; a zero scale or range divides by zero.
PlotMapping Map(double low, double range, int scale, int width, int height)
{
    RaiseFloatErrors();
    PlotMapping m;
    // Keeps 10 pixels free at the top: with height 135, low 4 and range 5, ys is 25 and off is
    // 100, so Y(4) = 135 and Y(9) = 10.
    m.ys = static_cast<double>(height - 10) / range;
    m.xs = static_cast<double>(width - 10) / static_cast<double>(scale);
    m.off = Rnd(low * m.ys);
    m.height = height;
    RaiseFloatErrors();
    return m;
}

}  // namespace

ValueMapping MapValues(double mx, double mn, int scale, int width, int height,
                       double flatThreshold)
{
    RaiseFloatErrors();
    // Equal extremes would otherwise leave a range of zero to divide by.
    const double range = mx - mn > flatThreshold ? mx - mn : 1.0;
    return Map(mn, range, scale, width, height);
}

ProjectionMapping MapProjection(double lower, double upper, int scale, int width, int height,
                                bool substituteSmallSpan)
{
    RaiseFloatErrors();
    double span = upper - lower;
    if (substituteSmallSpan && span < 1e-6)
        span = 1e-6;
    return Map(lower, span, scale, width, height);
}

void ValueExtrema::Update(const double* values, int last)
{
    // Another array or a shorter history starts over from index 0. Otherwise only the values after
    // last_ are read: after a call with 4, one with 6 reads indexes 5 and 6.
    if (values != values_ || last < last_) {
        values_ = values;
        last_ = -1;
        max_ = 0.0;
        min_ = kLargeValue;
    }
    for (int i = last_ + 1; i <= last; ++i) {
        if (values[i] > max_)
            max_ = values[i];
        if (values[i] < min_)
            min_ = values[i];
    }
    last_ = last;
}

}  // namespace sodrava
