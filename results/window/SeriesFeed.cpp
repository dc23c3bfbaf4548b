#include "results/window/SeriesFeed.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

// Plain numbers, every label of an axis with the step's decimals: "%g" wrote "1e+06" beside
// "500000".
QString LabelFormat(int decimals)
{
    return QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f');
}

// The fewest decimals that write every multiple of step apart from its neighbours.
int StepDecimals(double step)
{
    int decimals = 0;
    for (double scaled = step; decimals < 9; ++decimals, scaled *= 10.0)
        if (std::fabs(scaled - std::round(scaled)) <= 1e-9 * scaled)
            break;
    return decimals;
}

}  // namespace

SeriesFeed::SeriesFeed(QLineSeries* series, QValueAxis* axisX, QValueAxis* axisY)
    : series_(series), axisX_(axisX), axisY_(axisY)
{
    // Until the first trial the axes keep their own ticks (0 to 1 in quarters), which whole
    // numbers would label 0 0 1 1 1.
    for (auto [axis, applied] : {std::pair{axisX, &appliedX_}, std::pair{axisY, &appliedY_}}) {
        applied->decimals =
            StepDecimals((axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1));
        axis->setLabelFormat(LabelFormat(applied->decimals));
    }
    LayOutNow();
}

void SeriesFeed::LayOutNow() const
{
    // The chart lays out a new label format, and labels grown wider, only when the events are
    // processed; a run paints before it processes them.
    if (QChart* chart = series_->chart(); chart && chart->layout())
        chart->layout()->activate();
}

bool SeriesFeed::Append(const double* values, int last)
{
    for (qsizetype i = points_.size(); i <= last; ++i) {
        const double y = values[i];
        points_.append(QPointF(static_cast<double>(i), y));
        if (std::isfinite(y)) {
            minY_ = anyY_ ? std::fmin(minY_, y) : y;
            maxY_ = anyY_ ? std::fmax(maxY_, y) : y;
            anyY_ = true;
            if (!anyBest_ || y < bestY_) {
                if (anyBest_)
                    bestSteps_.append(QPointF(static_cast<double>(i), bestY_));
                bestSteps_.append(QPointF(static_cast<double>(i), y));
                bestY_ = y;
                anyBest_ = true;
            }
        }
    }
    return Pending();
}

SeriesFeed::Scale SeriesFeed::NiceScale(double low, double high, double leastStep)
{
    // About four steps of 1, 2 or 5 times a power of ten, rounded outwards.
    const double raw = std::fmax((high - low) / 4.0, leastStep);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10.0 * magnitude;
    for (const double multiple : {1.0, 2.0, 5.0}) {
        if (multiple * magnitude >= raw) {
            step = multiple * magnitude;
            break;
        }
    }
    const double min = std::floor(low / step) * step, max = std::ceil(high / step) * step;
    return {min, max, static_cast<int>(std::lround((max - min) / step)) + 1, StepDecimals(step)};
}

bool SeriesFeed::Apply(QValueAxis* axis, const Scale& scale, Scale& applied)
{
    if (scale == applied)
        return false;
    if (scale.decimals != applied.decimals)
        axis->setLabelFormat(LabelFormat(scale.decimals));
    // The count first: a range change lays the axis out at once, a count change only when
    // the events are processed, which a run does not do before the next paint.
    axis->setTickCount(scale.ticks);
    axis->setRange(scale.min, scale.max);
    applied = scale;
    return true;
}

void SeriesFeed::ShowLevel(double y)
{
    if (!std::isfinite(y))
        return;
    level_ = new QLineSeries;  // the chart owns it
    level_->setPen(QPen(QColor(0, 128, 0), 1, Qt::DashLine));
    level_->setName(QStringLiteral("f*"));
    series_->chart()->addSeries(level_);
    level_->attachAxis(axisX_);
    level_->attachAxis(axisY_);
    levelY_ = y;
}

void SeriesFeed::Flush()
{
    if (!Pending())
        return;
    const FloatFlagsGuard chartArithmetic;
    double low = minY_;
    double high = maxY_;
    if (level_) {
        low = anyY_ ? std::fmin(low, levelY_) : levelY_;
        high = anyY_ ? std::fmax(high, levelY_) : levelY_;
    }
    // A flat history still needs a band to draw in.
    const double pad = high > low ? 0.0 : std::fmax(1.0, std::fabs(high));
    // Ticks at whole trial numbers.
    const Scale x = NiceScale(0.0, std::fmax(1.0, static_cast<double>(points_.size() - 1)), 1.0);
    const bool movedX = Apply(axisX_, x, appliedX_);
    if (Apply(axisY_, NiceScale(low - pad, high + pad, 0.0), appliedY_) || movedX)
        LayOutNow();
    if (level_)
        level_->replace({QPointF(x.min, levelY_), QPointF(x.max, levelY_)});
    series_->replace(points_);
    if (best_ && anyBest_) {
        QList<QPointF> steps = bestSteps_;
        steps.append(QPointF(static_cast<double>(points_.size() - 1), bestY_));
        best_->replace(steps);
    }
    flushed_ = points_.size();
}

}  // namespace sodrava
