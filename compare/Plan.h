#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compare/JobList.h"
#include "compare/Options.h"
#include "compare/Results.h"
#include "compare/Summary.h"
#include "compare/Writers.h"

namespace sodrava::compare {

// What a comparison folder is the result of: enough to rebuild its job list and its references.
// Written into the folder as "comparison.txt", so that shards can be checked and joined.
struct ComparisonPlan {
    std::vector<std::string> methods;
    std::vector<FunctionSetup> functions;  // name, dim and f* are what the plan keeps
    int runs = 0;
    int budget = 0;
    int lt = 0;
    bool points = false;
    Shard shard;
    // Set when the folder holds fewer runs than its slice's jobs: how many finished.
    std::optional<std::size_t> cancelledAfter;

    std::vector<Job> Jobs() const { return JobList(functions, methods, runs, budget, lt); }
    // The jobs of its slice.
    std::size_t SliceJobs() const;
    KnownMinimum Known() const;
};

inline constexpr const char* kPlanFile = "comparison.txt";

std::string PlanText(const ComparisonPlan& plan);
// Throws Error naming the file and the line that does not belong to a plan.
ComparisonPlan ReadPlan(const std::filesystem::path& file);

// The records of a folder's runs.csv and trials.csv, in file order; throws Error naming the
// file and the line that is malformed.
std::vector<RunRecord> ReadRuns(const std::filesystem::path& folder, bool points);

// A comparison folder: its plan and its runs, each job with the plan's budget and LT. Throws
// Error naming the file that cannot be read.
std::pair<ComparisonPlan, std::vector<RunRecord>> ReadFolder(const std::filesystem::path& folder);

// Joins the shard folders of one comparison into the records of the whole comparison in job
// order, and its plan as a single process would have had it. Throws Error when the folders are
// not all the shards of one comparison, a shard was cancelled or misses a job.
std::pair<ComparisonPlan, std::vector<RunRecord>>
MergeShards(const std::vector<std::filesystem::path>& folders);

// Every file of a comparison folder: the result's files and the plan, marked cancelled when the
// result lacks some of the slice's jobs.
std::vector<OutputFile> FolderFiles(const ComparisonPlan& plan, const ComparisonResult& result);

}  // namespace sodrava::compare
