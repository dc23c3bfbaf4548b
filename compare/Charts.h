#pragma once
#include <string>
#include <vector>

#include "charts/Chart.h"
#include "compare/Results.h"

// The charts of a comparison, as the window, its picture files and the report show them.
namespace sodrava::compare {

// The method as its menu names it ("LPmin" for "lpmin").
std::string MethodTitle(const std::string& method);

// The function as the menus name it, with N: "Branin (2)", "Formulė (3)"; alone for dim 0.
std::string GroupTitle(const std::string& function, int dim);

// Per method (in the order of its first run), for t = 1 .. its longest run, the median and the
// 25–75 % quartiles over its runs of the gap after t trials; a run that ended earlier keeps its
// final best. Gaps of 0 lie on the floor, and the legend counts the runs that got there.
charts::Chart ConvergenceChart(const std::vector<RunRecord>& runs, const std::string& function,
                               int dim, const Reference& reference,
                               charts::Scale gapScale = charts::Scale::Log);

// The same for the runs of a comparison's result, reading the trials of that function's only.
charts::Chart ConvergenceChart(const ComparisonResult& result, const std::string& function, int dim,
                               const Reference& reference,
                               charts::Scale gapScale = charts::Scale::Log);

// Per method, the fraction of (run, target) pairs reached against the budget, on one function
// and dimension or, with function "all" and dim 0, over every function.
charts::Chart EcdfChart(const std::vector<EcdfPoint>& ecdf, const std::string& function, int dim);

// The final gaps at the budget, a box per method.
charts::Chart FixedBudgetChart(const ComparisonResult& result, const std::string& function,
                               int dim);

// The functions run at more than one dim, in the order of their first run, and their dims,
// rising.
std::vector<std::string> ScaledFunctions(const std::vector<RunRecord>& runs);
std::vector<int> ScaledDims(const std::vector<RunRecord>& runs);

// Per method, ERT at the summary's target `target` (0: 1e-2, 1: 1e-4, 2: 1e-6) over the runs of
// the scaled functions at each of their dims, with its bootstrap 10–90 % interval as error bars.
charts::Chart ErtDimensionChart(const ComparisonResult& result, int target);

}  // namespace sodrava::compare
