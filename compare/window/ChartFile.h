#pragma once
#include <filesystem>
#include <string>

#include "charts/Chart.h"
#include "charts/Scene.h"

namespace sodrava {

enum class ChartFileFormat { Png, Svg };

// A picture's logical size and, for PNG, its pixels per logical unit: 800×500 at 2 is a
// 1600×1000 PNG, and an SVG of 800×500.
struct PictureSize {
    double width = charts::kChartWidth;
    double height = charts::kChartHeight;
    double scale = 2.0;
};

// The chart laid out at the logical size, as the bytes of a PNG or SVG file. The SVG is the
// report's text of the same chart.
std::string ChartFileBytes(const charts::Chart& chart, PictureSize size, ChartFileFormat format);

// Writes the chart as a picture file through the atomic replacement (a failure leaves the old
// file as it was); throws WriteError.
void SaveChartFile(const std::filesystem::path& file, const charts::Chart& chart, PictureSize size,
                   ChartFileFormat format);

}  // namespace sodrava
