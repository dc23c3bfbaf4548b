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
    gaps.reserve(numbers.size());
    for (const double v : numbers)
        gaps.push_back(v - lo);
    const double median = Quantile(gaps, 0.5);
    levels.logarithmic = bands > 1 && median > 0 && median < span / 10;
    levels.bounds.resize(static_cast<std::size_t>(bands) + 1);
    levels.bounds[0] = lo;
    if (levels.logarithmic) {
        std::vector<double> positive;
        for (const double g : gaps)
            if (g > 0)
                positive.push_back(g);
        const double finest = std::max(Quantile(positive, 0.05), span * kFinestShare);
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
