#pragma once
#include "app/Progress.h"

namespace sodrava {

// Exploration trials of a run.
inline constexpr int kLpminInitialTrials = 3;

// Refuses N outside 3..21 (the LP-tau table) and IT outside 3..15000.
void CheckLpminSettings(int IT, int LT, int N, int leastN);

// LP-tau search with variable ranking: K exploration trials, then IT - K ranked trials.
// value is the caller's working value slot; it ends holding the best value.
void RunLpmin(RunContext& context, const double* lower, const double* upper, int N, double& value,
              int IT, int K);

}  // namespace sodrava
