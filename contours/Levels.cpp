#include "contours/Levels.h"

#include <algorithm>
#include <cmath>

namespace sodrava {

namespace {

// The gap below which a share q of the gaps lies.
double Quantile(std::vector<double>& gaps, double q)
{
    const auto at = gaps.begin() + static_cast<std::ptrdiff_t>(q * (gaps.size() - 1));
    std::nth_element(gaps.begin(), at, gaps.end());
    return *at;
}

// The least gap the log bands resolve, as a share of the span: twelve decades at most.
constexpr double kFinestShare = 1e-12;
// How far apart the low and the high gaps lie when the values span decades: over a decade and a
// half (Branin's valley 60 times, a bowl's 25).
constexpr double kDecades = 40;

}  // namespace

int ContourLevels::BandOf(double value) const
{
    if (std::isnan(value) || bounds.empty())
        return -1;
    const auto above = std::upper_bound(bounds.begin() + 1, bounds.end() - 1, value);
    return static_cast<int>(above - bounds.begin()) - 1;
}

ContourLevels ChooseLevels(std::span<const double> values, int bands)
{
    ContourLevels levels;
    std::vector<double> numbers;
    for (const double v : values)
        if (!std::isnan(v))
            numbers.push_back(v);
    if (numbers.empty() || bands < 1)
        return levels;
    const auto [least, most] = std::minmax_element(numbers.begin(), numbers.end());
    const double lo = *least, hi = *most;
    if (!(hi > lo)) {
        levels.bounds = {lo, hi};
        return levels;
    }
    const double span = hi - lo;
    std::vector<double> gaps;
    for (const double v : numbers)
        if (v > lo)
            gaps.push_back(v - lo);
    const double low = Quantile(gaps, 0.05), high = Quantile(gaps, 0.95);
    levels.logarithmic = bands > 1 && high >= kDecades * low;
    levels.bounds.resize(static_cast<std::size_t>(bands) + 1);
    levels.bounds[0] = lo;
    if (levels.logarithmic) {
        const double finest = std::max(low, span * kFinestShare);
        const double ratio = span / finest;
        for (int k = 1; k < bands; ++k)
            levels.bounds[k] = lo + finest * std::pow(ratio, double(k - 1) / (bands - 1));
    } else {
        for (int k = 1; k < bands; ++k)
            levels.bounds[k] = lo + span * k / bands;
    }
    levels.bounds[bands] = hi;
    return levels;
}

}  // namespace sodrava
