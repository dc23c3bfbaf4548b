#pragma once
#include <QRectF>

#include "charts/Chart.h"
#include "charts/Scene.h"

class QPainter;

namespace sodrava {

// Paints a laid-out chart into an area, its logical units scaled to the area's size: the one
// drawing of the window, shared with the picture files and, through the SVG text, the report.
void DrawScene(QPainter& painter, const QRectF& area, const charts::Scene& scene);

// The chart laid out at the area's size and painted there.
void DrawChart(QPainter& painter, const QRectF& area, const charts::Chart& chart);

}  // namespace sodrava
