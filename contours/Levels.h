#pragma once
#include <span>
#include <vector>

namespace sodrava {

// The bounds of a filled contour's bands: band k holds the values from bounds[k] up to
// bounds[k + 1]. Logarithmic bands grow by a constant factor in the gap above the least value,
// so a function whose values span decades shows its valley as well as its walls.
struct ContourLevels {
    std::vector<double> bounds;
    bool logarithmic = false;

    int Bands() const { return bounds.empty() ? 0 : static_cast<int>(bounds.size()) - 1; }
    // The band of a value, values outside the bounds in the nearest band; -1 for NaN.
    int BandOf(double value) const;
};

// `bands` bands over the values that are numbers (NaN ignored); one band when they are all
// equal, none when there is no number. Logarithmic when the gaps above the least value span
// decades: the gap above 95 % of them forty times the one above 5 %, which then bounds the
// lowest band.
ContourLevels ChooseLevels(std::span<const double> values, int bands);

}  // namespace sodrava
