#pragma once
#include "app/Progress.h"

namespace sodrava {

// The pagmo algorithms offered as reference methods, each on one population with the library's
// default parameters: CMA-ES (population 4 + floor(3 ln N), kept in the box by the library),
// differential evolution (population 10 N) and particle swarm optimisation (population 20).
enum class PagmoMethod { Cmaes, De, Pso };

// The population of the method for N variables.
int PagmoPopulation(PagmoMethod method, int N);

// At most IT trials (IT >= 1), the first ones the initial population; the population's generator
// is seeded with `seed`, the algorithm's with seed + 1 (both belong to this run alone). An exception of the library ends
// the run with an Error naming pagmo and its reason; the trials made before it are kept.
void RunPagmo(RunContext& context, PagmoMethod method, int N, int IT, unsigned seed);

}  // namespace sodrava
