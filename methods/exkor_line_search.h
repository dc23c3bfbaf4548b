#pragma once
#include <array>

#include "app/Progress.h"

namespace sodrava {

struct TExkoras;

// The line searches' work arrays, allocated once per run and reused by every line search. With m
// points held they sit in slots 3..m+2; slots 0..2 and m+3..m+5 are guards; interval j is
// [TrialX[j], TrialX[j+1]].
struct ExkorWorkArrays {
    std::array<double, 106> TrialX{};
    std::array<double, 106> TrialY{};
    std::array<double, 106> IntervalCand{};
    std::array<double, 107> IntervalMark{};  // <= 0: open, minus its probability; 1.0: closed
};

inline constexpr int kLineSearchStopped = -2;

// One-dimensional statistical search of W[i] over [lower, upper] with a budget of nmax
// evaluations (the LT grid points and the first main trial are always made). Returns 0, -1 when
// a value exceeded HugeRoot and the run must end, or kLineSearchStopped when the run was stopped
// after a trial; count is the evaluations made, W[i] the best abscissa met.
int LineSearch(TExkoras& state, RunContext& context, double& best, int nmax, double lower,
               double upper, int LT, double epsF, double epsX, int i, double* W, int N,
               ExkorWorkArrays& arrays, int& count);

}  // namespace sodrava
