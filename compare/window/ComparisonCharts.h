#pragma once
#include <string>
#include <vector>

#include "compare/Results.h"
#include "compare/window/ChartModel.h"

namespace sodrava {

// The convergence chart of one function and dimension: per method (in the order of its first
// run, named as in the menu), for t = 1 .. its longest run, the median and the 25–75 % quartiles over its runs of the
// gap after t trials (best of trials 0 .. t-1 minus the reference). A run that ended earlier
// keeps its final best.
ChartModel ConvergenceChart(const std::vector<compare::RunRecord>& runs,
                            const std::string& function, int dim,
                            const compare::Reference& reference);

// The runtime distribution chart: per method, the fraction of (run, target) pairs reached
// against the budget, on one function and dimension or, with function "all" and dim 0, over
// every function.
ChartModel EcdfChart(const std::vector<compare::EcdfPoint>& ecdf, const std::string& function,
                     int dim);

}  // namespace sodrava
