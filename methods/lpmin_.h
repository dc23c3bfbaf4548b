#pragma once
#include "app/Progress.h"

namespace sodrava {

// LP-tau search with variable ranking: K exploration trials, then IT - K ranked trials.
// value is the caller's working value slot; it ends holding the best value.
void RunLpmin(RunContext& context, const double* lower, const double* upper, int N, double& value,
              int IT, int K);

}  // namespace sodrava
