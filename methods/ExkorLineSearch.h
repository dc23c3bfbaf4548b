#pragma once
#include "app/Progress.h"
#include "methods/ExkorState.h"

namespace sodrava {

inline constexpr int kLineSearchStopped = -2;

// One-dimensional statistical search of W[i] over [lower, upper] with a budget of nmax
// evaluations (the LT grid points and the first main trial are always made). Returns 0, -1 when
// a value exceeded HugeRoot and the run must end, or kLineSearchStopped when the run was stopped
// after a trial; count is the evaluations made, W[i] the best abscissa met.
int LineSearch(TExkoras& state, RunContext& context, double& best, int nmax, double lower,
               double upper, int LT, double epsF, double epsX, int i, double* W, int N,
               ExkorWorkArrays& arrays, int& count);

}  // namespace sodrava
