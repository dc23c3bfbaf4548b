/*
 * Estimates the spread of an expected running time by resampling. ErtInterval draws whole samples
 * from the given runs, sorts the resulting ERTs and reads both ends with Percentile, which relies
 * on that sorting.
 */
#include "compare/Bootstrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/Fnv.h"
#include "numerics/RunNumber.h"

namespace sodrava::compare {

double Percentile(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const double n = double(sorted.size());
    // With 4 values and p = 50 the position is 1.5, halfway between the second and third; with
    // 1000 values and p = 10 it is 99.5.
    const double i = -0.5 + p / 100.0 * n;
    const double low = std::floor(i), high = std::ceil(i);
    if (i <= 0.0)
        return sorted.front();
    if (i >= n - 1.0)
        return sorted.back();
    const double a = sorted[std::size_t(low)], b = sorted[std::size_t(high)];
    // On a whole position both weights below would be 0, and so would their sum, so the value is
    // returned directly.
    if (low == high)
        return a;
    if (std::isinf(b) && high - i <= 0.5)
        return b;
    if (std::isinf(a) && i - low < 0.5)
        return a;
    return (high - i) * a + (i - low) * b;
}

Interval ErtInterval(const std::vector<Runtime>& runtimes, std::string_view key)
{
    // Without runs the interval is 0 to 0.
    if (runtimes.empty())
        return {};
    // Seeded by the key alone, whatever else the folder holds.
    Fnv1a hash;
    hash.Add(key);
    std::uint64_t state = hash.Value();
    const auto next = [&state] {
        state += 0x9E3779B97F4A7C15ULL;
        return SplitMix64(state);
    };
    const std::uint64_t n = runtimes.size();
    std::vector<double> erts;
    erts.reserve(kBootstrapSamples);
    std::vector<Runtime> sample(runtimes.size());
    for (int b = 0; b < kBootstrapSamples; ++b) {
        // The high bits times n: an index free of the modulo's bias towards small ones.
        for (Runtime& r : sample)
            r = runtimes[std::size_t((static_cast<unsigned __int128>(next()) * n) >> 64)];
        erts.push_back(ExpectedRunningTime(sample));
    }
    std::sort(erts.begin(), erts.end());
    return {Percentile(erts, 10.0), Percentile(erts, 90.0)};
}

}  // namespace sodrava::compare
