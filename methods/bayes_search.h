#pragma once
#include "app/Progress.h"
#include "app/MainFields.h"

namespace sodrava {

// Fast: every criterion is known to be 0 (CriterionScale 0), so the candidates are drawn but no
// distance is computed; the trials are the same as with the general loop.
enum class CriterionPath { Fast, General };

// Refuses N below 3, negative budgets, none at all, more trials than the point store holds, and
// initial LP-tau trials with N above 21.
void CheckBayesSettings(int IT, int LT, int N, int leastN);

// Bayesian search: LT initial LP-tau trials, then trials chosen among random candidates.
void RunBayes(RunContext& context, MainFields& fields, CriterionPath path = CriterionPath::Fast);

// The criterion of candidate x against trials 0 .. i-1 with F = fields.CriterionScale.
double BayesCriterion(const SearchTrace& trace, const MainFields& fields, const double* x, int i,
                      double best);

}  // namespace sodrava
