#pragma once
#include <vector>

#include "app/SearchTrace.h"

namespace sodrava {

// Half the width of side k of the trace's box, so that a box wider than the largest double has one.
double HalfWidth(const SearchTrace& trace, int k);

// Where the local phases of a run start, as in multi-level single linkage: the best global trial
// not taken yet with no better trial, global or local, within the basin distance
// 0.4 * sqrt(N) * (ln n / n)^(1/N) of it, coordinates scaled to the box, n the global trials so
// far. A trial once found to have a better trial that close is in a basin refined or to be
// refined from its better neighbour, and is never looked at again.
class BasinStarts {
public:
    // Trials of N variables.
    BasinStarts(const SearchTrace& trace, int N) : trace_(trace), N_(N) {}

    // Trial t is made (its value and point are in the trace); a global one may start a phase.
    void Add(int t, bool global);

    // The next start, taken for good, or -1 when no trial qualifies.
    int Take(int globalTrials);

private:
    double ScaledDistance2(int a, int b) const;
    std::vector<int>::iterator Later(std::vector<int>& trials, double value);

    const SearchTrace& trace_;
    const int N_;
    // Global trials that may start a local phase, and every trial, from the lowest value up.
    std::vector<int> pending_, byValue_;
};

}  // namespace sodrava
