#pragma once
#include <string>

#include "charts/Scene.h"

namespace sodrava::charts {

// The scene as an SVG element of its logical size, the same bytes for the same scene: numbers
// with at most two decimals and a period, texts escaped. A file or an HTML page takes it as is.
std::string SvgText(const Scene& scene);

// Text with &, <, > and " as XML and HTML take them.
std::string EscapedXml(const std::string& text);

// A chart as the SVG element of its layout at the logical size of saved charts.
std::string ChartSvg(const Chart& chart, double width = kChartWidth, double height = kChartHeight);

}  // namespace sodrava::charts
