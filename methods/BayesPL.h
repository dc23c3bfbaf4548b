#pragma once
#include "app/Progress.h"

namespace sodrava {

// The P-algorithm with a local phase: the trials of Bayes-P, and from time to time BOBYQA (NLopt)
// started at the best global trial that no better trial lies close to, until it converges or
// the budget is spent; every one of its evaluations is a trial. max(IT, LT) trials.
void CheckBayesPLSettings(int IT, int LT, int N, int leastN);

void RunBayesPL(RunContext& context, int N, int IT, int LT);

}  // namespace sodrava
