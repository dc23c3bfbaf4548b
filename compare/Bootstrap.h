#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/Statistics.h"

namespace sodrava::compare {

// ERT's bootstrap as COCO makes it: kBootstrapSamples resamples of the runs (with replacement,
// as many as there are), the ERT of each, and their 10th and 90th percentiles with COCO's
// interpolation (position p·n − 0.5 of the sorted values). A resample without a success has an
// infinite ERT. The generator is seeded from `key`, so the same runs give the same interval.
inline constexpr int kBootstrapSamples = 1000;

struct Interval {
    double low = 0.0;
    double high = 0.0;
};

Interval ErtInterval(const std::vector<Runtime>& runtimes, std::string_view key);

// COCO's percentile of sorted values (p from 0 to 100); infinite values are taken as they are.
double Percentile(const std::vector<double>& sorted, double p);

}  // namespace sodrava::compare
