#pragma once
#include "app/Progress.h"
#include "methods/ExkorState.h"

namespace sodrava {

// Refuses settings the Exkor storage and grid cannot take (N < 3, IT < 2, LT outside 2..100,
// IT + LT above 15000); throws SettingsError naming the setting and its range.
void CheckExkorSettings(int IT, int LT, int N, int leastN);

// Coordinate search with the statistical line search; reads its own settings from the config.
// The trace's Lower and Upper must hold the run's N bounds.
void RunExkor(TExkoras& state, RunContext& context);

// Sweeps of line searches over coordinates 0..N-1 until the budget is spent or a line search
// aborts.
void CoordinateSearch(TExkoras& state, RunContext& context, double* W, const double* lower,
                      const double* upper, int N, double& best, int IT, int LT,
                      ExkorWorkArrays& arrays);

}  // namespace sodrava
