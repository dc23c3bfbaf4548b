#pragma once
#include <vector>

#include "app/Progress.h"
#include "methods/exkor_limits.h"
#include "methods/exkor_line_search.h"

namespace sodrava {

// The state of one Exkor run beside its trace, which holds its trials (points N + 1 reals each).
struct TExkoras {
    int IT = 0;
    ExkorLimits limits;
    std::vector<double> WorkPoint;  // the line searches' point; between them the record's point
    int N = 0;
    double BestValue = 0.0;
    int LT = 0;
};

// Refuses settings the Exkor storage and grid cannot take (N < 3, IT < 1, LT outside 2..100,
// IT + LT above 15000); throws SettingsError naming the setting and its range.
void CheckExkorSettings(int IT, int LT, int N);

// Coordinate search with the statistical line search; reads its own settings from the config.
// The trace's Lower and Upper must hold the run's N bounds.
void RunExkor(TExkoras& state, RunContext& context);

// Sweeps of line searches over coordinates 0..N-1 until the budget is spent or a line search
// aborts.
void CoordinateSearch(TExkoras& state, RunContext& context, double* W, const double* lower,
                      const double* upper, int N, double& best, int IT, int LT,
                      ExkorWorkArrays& arrays);

}  // namespace sodrava
