#pragma once
#include "app/Progress.h"
#include "app/RunStart.h"

namespace sodrava {

// Bayesian search: LT initial LP-tau trials, then trials chosen among random candidates.
void RunBayes(RunContext& context, MainFields& fields);

}  // namespace sodrava
