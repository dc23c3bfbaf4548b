#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compare/Results.h"

namespace sodrava::compare {

// f* of a function of `dim` variables, empty where it is unknown.
using MinimumLookup = std::function<std::optional<double>(const std::string& function, int dim)>;

// The reference of every run's function: f* where known, else the lowest final best of all runs
// on that function and dimension.
Reference ReferenceFor(const std::vector<RunRecord>& runs, const MinimumLookup& known,
                       const std::string& function, int dim);

// The summary rows, the runtime distributions and the pairwise tests of the runs (in job order),
// each group in the order its first run appears.
ComparisonResult Summarise(std::vector<RunRecord> runs, const MinimumLookup& known);

}  // namespace sodrava::compare
