#include "results/PlotMapping.h"

#include <cmath>

#include "numerics/Errors.h"

namespace sodrava {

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
    double result = kPlotLargeValue;
    for (int i = 0; i <= last; ++i)
        if (values[i] < result)
            result = values[i];
    return result;
}

double Rnd(double z) { return std::nearbyint(z); }

bool IsDrawable(double pixel) { return pixel >= -2147483648.0 && pixel <= 2147483647.0; }

ValueMapping MapValues(double mx, double mn, int scale, int width, int height,
                       double flatThreshold)
{
    RaiseFloatErrors();
    ValueMapping m;
    const double range = mx - mn > flatThreshold ? mx - mn : 1.0;
    m.ys = static_cast<double>(height - 10) / range;
    m.xs = static_cast<double>(width - 10) / static_cast<double>(scale);
    m.off = Rnd(mn * m.ys);
    m.height = height;
    RaiseFloatErrors();
    return m;
}

ProjectionMapping MapProjection(double lower, double upper, int scale, int width, int height,
                                bool substituteSmallSpan)
{
    RaiseFloatErrors();
    ProjectionMapping m;
    double span = upper - lower;
    if (substituteSmallSpan && span < 1e-6)
        span = 1e-6;
    m.ys = static_cast<double>(height - 10) / span;
    m.xs = static_cast<double>(width - 10) / static_cast<double>(scale);
    m.off = Rnd(lower * m.ys);
    m.height = height;
    RaiseFloatErrors();
    return m;
}

void ValueExtrema::Update(const double* values, int last)
{
    if (values != values_ || last < last_) {
        values_ = values;
        last_ = -1;
        max_ = 0.0;
        min_ = kPlotLargeValue;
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
