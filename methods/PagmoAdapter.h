#pragma once
#include "app/Progress.h"
#include "methods/PagmoPlugin.h"

namespace sodrava {

// The population of the method for N variables.
int PagmoPopulation(PagmoMethod method, int N);

// At most IT trials (IT >= 1), the first ones the initial population; the population's generator
// is seeded with `seed`, the algorithm's with seed + 1 (both belong to this run alone). An
// exception of the library ends the run with an Error naming pagmo and its reason, as does a
// plugin that cannot be opened (naming its file); the trials made before it are kept.
void RunPagmo(RunContext& context, PagmoMethod method, int N, int IT, unsigned seed);

}  // namespace sodrava
