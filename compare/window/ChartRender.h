#pragma once
#include <QColor>
#include <QPointF>
#include <QRectF>

#include <string>

#include "compare/window/ChartModel.h"

class QPainter;

namespace sodrava {

// Where a chart's data land in a picture: the plot area and the decades (or the 0..1 range) it
// spans. Gaps at or below the lowest decade (f* reached) lie on the lowest line.
struct ChartFrame {
    QRectF plot;
    double xLow = 0.0, xHigh = 1.0;  // log10 of trials
    double yLow = 0.0, yHigh = 1.0;  // log10 of the gap, or the fraction itself
    bool logY = true;

    QPointF Map(double x, double y) const;
};

// The frame of a model drawn into the given area of a picture.
ChartFrame FrameFor(const ChartModel& model, const QRectF& area);

// The colour of a method's curve, the same on every chart.
QColor MethodColour(const std::string& method);

// The one drawing of a chart, for the window and for the picture files alike: white ground,
// axes with decade ticks, the bands, the curves, the legend and the reference mark.
void DrawChart(QPainter& painter, const QRectF& area, const ChartModel& model);

}  // namespace sodrava
