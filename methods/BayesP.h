#pragma once
#include "app/Progress.h"

namespace sodrava {

// How the P-algorithm finds the candidate with the largest criterion. Both choose the same
// candidate bit for bit; Straightforward evaluates every candidate-trial pair (the reference
// that tests and benchmarks compare with).
enum class PSelection { Pruned, Straightforward };

// The P-algorithm: LT initial LP-tau trials, then each trial at the one of N * min(50, max(10, i))
// random candidates whose smallest squared distance to a trial, divided by that trial's height
// above an aspiration level below the best value, is largest. max(IT, LT) trials.
// As Bayes, except that max(IT, LT), not IT + LT, must fit the point store.
void CheckBayesPSettings(int IT, int LT, int N);

void RunBayesP(RunContext& context, int N, int IT, int LT,
               PSelection selection = PSelection::Pruned);

}  // namespace sodrava
