#include "methods/BasinStarts.h"

#include <algorithm>
#include <cmath>

namespace sodrava {

namespace {

// Two trials are in one basin when closer than this times (ln n / n)^(1/N), as in multi-level
// single linkage.
constexpr double kBasinScale = 0.4;

}  // namespace

double HalfWidth(const SearchTrace& trace, int k)
{
    return trace.Upper[k] / 2 - trace.Lower[k] / 2;
}

void BasinStarts::Add(int t, bool global)
{
    byValue_.insert(Later(byValue_, trace_.Values[t]), t);
    if (global)
        pending_.insert(Later(pending_, trace_.Values[t]), t);
}

int BasinStarts::Take(int globalTrials)
{
    const double n = std::max(globalTrials, 2);
    const double radius = kBasinScale * std::pow(std::log(n) / n, 1.0 / N_) * std::sqrt(N_);
    const double radius2 = radius * radius;
    while (!pending_.empty()) {
        const int t = pending_.front();
        pending_.erase(pending_.begin());
        bool alone = true;
        for (auto u = byValue_.begin(); alone && trace_.Values[*u] < trace_.Values[t]; ++u)
            alone = !(ScaledDistance2(t, *u) < radius2);
        if (alone)
            return t;
    }
    return -1;
}

double BasinStarts::ScaledDistance2(int a, int b) const
{
    double s = 0.0;
    for (int k = 0; k < N_; ++k) {
        const double half = HalfWidth(trace_, k);
        const double d =
            half > 0.0 ? (trace_.Points[a][k] / 2 - trace_.Points[b][k] / 2) / half : 0.0;
        s += d * d;
    }
    return s;
}

// Among trials kept from the lowest value up, the place of one of this value: after equal ones.
std::vector<int>::iterator BasinStarts::Later(std::vector<int>& trials, double value)
{
    return std::upper_bound(trials.begin(), trials.end(), value,
                            [this](double v, int t) { return v < trace_.Values[t]; });
}

}  // namespace sodrava
