#pragma once
#include <QList>
#include <QPointF>

class QLineSeries;
class QValueAxis;

namespace sodrava {

// Feeds a chart's line series in batches. The chart recomputes the whole series on every
// change, so new points wait here and reach it together, with one replace, before the chart
// is painted. Each trial is held once, in ascending x; the axes span the points.
class SeriesFeed {
public:
    SeriesFeed(QLineSeries* series, QValueAxis* axisX, QValueAxis* axisY);

    // Adds (i, values[i]) for every trial i up to last that the series does not hold yet;
    // returns whether points now wait.
    bool Append(const double* values, int last);
    bool Pending() const { return flushed_ < points_.size(); }
    void Flush();
    // A horizontal line at y across the whole chart (a known least value), within the axes.
    void ShowLevel(double y);
    // Feeds `best` too: the least value so far after each trial, as steps.
    void FeedBest(QLineSeries* best) { best_ = best; }

private:
    QLineSeries* series_;
    QValueAxis* axisX_;
    QValueAxis* axisY_;
    // Axis placements as last applied: every change makes the chart recompute the whole line.
    struct Scale {
        double min;
        double max;
        int ticks;
        int decimals;  // of the step
        bool operator==(const Scale&) const = default;
    };
    static Scale NiceScale(double low, double high, double leastStep);
    // Returns whether the axis changed.
    static bool Apply(QValueAxis* axis, const Scale& scale, Scale& applied);
    void LayOutNow() const;

    QLineSeries* level_ = nullptr;
    QLineSeries* best_ = nullptr;
    QList<QPointF> bestSteps_;  // where the best changed, before and after
    double bestY_ = 0.0;
    bool anyBest_ = false;
    double levelY_ = 0.0;
    QList<QPointF> points_;
    qsizetype flushed_ = 0;
    Scale appliedX_{};
    Scale appliedY_{};
    double minY_ = 0.0;
    double maxY_ = 0.0;
    bool anyY_ = false;
};

}  // namespace sodrava
