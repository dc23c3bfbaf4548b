/*
 * Collects a growing history of values as chart points and passes them to a line series with
 * rounded axis ranges. Append only gathers points and tracks the finite extremes; Flush does the
 * chart work, so several appends can share one redraw.
 */
#include "results/SeriesFeed.h"

#include <QLineSeries>
#include <QValueAxis>
#include <cmath>

#include "results/FloatFlags.h"

namespace sodrava {

SeriesFeed::SeriesFeed(QLineSeries* series, QValueAxis* axisX, QValueAxis* axisY)
    : series_(series), axisX_(axisX), axisY_(axisY)
{
}

bool SeriesFeed::Append(const double* values, int last)
{
    // The number of points held is also the next index to read, so earlier values are not read
    // again. A non-finite value still becomes a point, which keeps index and position equal, but
    // stays out of the extremes.
    for (qsizetype i = points_.size(); i <= last; ++i) {
        const double y = values[i];
        points_.append(QPointF(static_cast<double>(i), y));
        if (std::isfinite(y)) {
            minY_ = anyY_ ? std::fmin(minY_, y) : y;
            maxY_ = anyY_ ? std::fmax(maxY_, y) : y;
            anyY_ = true;
        }
    }
    return Pending();
}

// Needs high > low, which Flush ensures. For 0 to 7, raw is 1.75 and magnitude 1, so step is 2 and
// the result 0 to 8 with 5 ticks, both ends counted.
SeriesFeed::Scale SeriesFeed::NiceScale(double low, double high)
{
    // About four steps of 1, 2 or 5 times a power of ten, rounded outwards.
    const double raw = (high - low) / 4.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10.0 * magnitude;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * magnitude >= raw) {
            step = multiple * magnitude;
            break;
        }
    }
    const double min = std::floor(low / step) * step, max = std::ceil(high / step) * step;
    return {min, max, static_cast<int>(std::lround((max - min) / step)) + 1};
}

void SeriesFeed::Apply(QValueAxis* axis, const Scale& scale, Scale& applied)
{
    if (scale == applied)
        return;
    axis->setRange(scale.min, scale.max);
    axis->setTickCount(scale.ticks);
    applied = scale;
}

void SeriesFeed::Flush()
{
    if (!Pending())
        return;
    const FloatFlagsGuard chartArithmetic;
    // A flat history still needs a band to draw in.
    const double pad = maxY_ > minY_ ? 0.0 : std::fmax(1.0, std::fabs(maxY_));
    Apply(axisX_, NiceScale(0.0, std::fmax(1.0, static_cast<double>(points_.size() - 1))),
          appliedX_);
    Apply(axisY_, NiceScale(minY_ - pad, maxY_ + pad), appliedY_);
    series_->replace(points_);
    flushed_ = points_.size();
}

}  // namespace sodrava
