#pragma once
#include <QSize>

#include <filesystem>
#include <string>

#include "compare/window/ChartModel.h"

namespace sodrava {

enum class ChartFileFormat { Png, Svg };

// The chart drawn at the given size, as the bytes of a PNG or SVG file.
std::string ChartFileBytes(const ChartModel& model, QSize size, ChartFileFormat format);

// Writes the chart as a picture file through the atomic replacement (a failure leaves the old
// file as it was); throws WriteError.
void SaveChartFile(const std::filesystem::path& file, const ChartModel& model, QSize size,
                   ChartFileFormat format);

}  // namespace sodrava
