#pragma once
#include "app/MethodTraits.h"
#include "app/Progress.h"
#include "methods/PSelection.h"

namespace sodrava {

// The P-algorithm: LT initial LP-tau trials, then each trial at the one of N * min(50, max(10, i))
// random candidates whose smallest squared distance to a trial, divided by that trial's height
// above an aspiration level below the best value, is largest. max(IT, LT) trials.
// As Bayes, except that max(IT, LT), not IT + LT, must fit the point store; `method` names the
// method in the refusal.
void CheckPAlgorithmSettings(Method method, int IT, int LT, int N, int leastN);
void CheckBayesPSettings(int IT, int LT, int N, int leastN);

void RunBayesP(RunContext& context, int N, int IT, int LT,
               PSelection selection = PSelection::Pruned);

}  // namespace sodrava
