#pragma once
#include <string_view>

#include "charts/Chart.h"

namespace sodrava::charts {

// A method's look, the same in every chart, file and report: by its place in the method table,
// a colour of a colour-blind-safe palette, a dash pattern and a marker. No two methods share
// colour and dash, nor marker and dash, nor colour and marker. Takes the batch name or the
// menu name; any other name is drawn in grey.
LineStyle MethodStyle(std::string_view method);

// The style of the method at place `index` of the table.
LineStyle StyleAt(int index);

}  // namespace sodrava::charts
