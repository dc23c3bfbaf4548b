#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/Results.h"

namespace sodrava::compare {

// f* of a function of `dim` variables (of its instance, 0 for none), empty where it is unknown.
using MinimumLookup =
    std::function<std::optional<double>(const std::string& function, int dim, int instance)>;

// The reference of every run's function: f* where known, else the lowest final best of all runs
// on that function, dimension and instance.
Reference ReferenceFor(const std::vector<RunRecord>& runs, const MinimumLookup& known,
                       const Job& job);

// The run's runtimes to every target when its f* is known, kept in the run for the summary:
// done as each run ends, so that the summary need not read the trials again.
void MeasureTargets(RunRecord& run, const MinimumLookup& known);

// The runtime of run `i` of the result to target k: as measured when it ended, or from its
// trials.
Runtime RuntimeOf(const ComparisonResult& result, std::size_t i, int k);

// The summary rows, the runtime distributions and the pairwise tests of the runs (in job order),
// each group in the order its first run appears. A group pools the instances of its function as
// COCO does: every run measured from its own instance's reference. The trials of stored runs are
// read from `store`, one run at a time.
ComparisonResult Summarise(std::vector<RunRecord> runs, const MinimumLookup& known,
                           std::shared_ptr<const TrialStore> store = {});

}  // namespace sodrava::compare
