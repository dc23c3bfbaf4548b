#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sodrava {

// One method's line on a chart in data coordinates, with its 25–75 % band where it has one
// (low and high as long as x, or both empty).
struct ChartCurve {
    std::string method;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> low;
    std::vector<double> high;
};

// What the gaps of a convergence chart are measured from: f*, or the best value any run found
// where f* is not known.
struct ChartReference {
    double value = 0.0;
    bool known = true;
};

// A gap on logarithmic axes, or a fraction from 0 to 1 (the runtime distribution).
enum class ValueScale { LogGap, Fraction };

// What one chart shows, without widgets: the window and the picture files draw the same model.
// Trials are on a logarithmic x axis.
struct ChartModel {
    std::string title;
    std::string yTitle;
    ValueScale yScale = ValueScale::LogGap;
    std::vector<ChartCurve> curves;
    std::optional<ChartReference> reference;
};

}  // namespace sodrava
