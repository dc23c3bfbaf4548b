#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/JobList.h"
#include "compare/Options.h"
#include "compare/Results.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "numerics/Errors.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

// What a comparison folder is the result of: enough to rebuild its job list and its references.
// Written into the folder as "comparison.txt", so that shards can be checked and joined.
struct ComparisonPlan {
    std::vector<Method> methods;
    std::vector<FunctionSetup> functions;  // name, dim and f* are what the plan keeps
    int runs = 0;
    int budget = 0;
    int lt = 0;
    bool points = false;
    Shard shard;
    // What else changes a trial, so that shards or a resumed run of other inputs are refused:
    // a digest of each function's job settings (in the order of `functions`), of the sequence
    // file, the program's command and the build.
    std::vector<std::string> settings;
    std::string nrfile;
    std::string program;
    std::string build;
    // The arguments that shape the result, as given: what a re-run of a slice repeats.
    std::string options;
    // Under a Slurm job array: the task id of slice 1.
    std::optional<int> firstTask;
    // The files the folder's last write made (paths inside it): what the next one may remove.
    std::vector<std::string> written;
    // The folder is being written: its files are a mixture until the mark goes.
    bool writing = false;
    // Set when the folder holds fewer runs than its slice's jobs: how many finished.
    std::optional<std::size_t> cancelledAfter;
    bool budgetPerDim = false;  // budget trials per variable (--budget 100d)

    // The trials of a run of N variables.
    int BudgetAt(int dim) const { return budgetPerDim ? budget * dim : budget; }
    std::vector<Job> Jobs() const
    {
        return JobList(functions, methods, runs, budget, lt, budgetPerDim);
    }
    // The jobs of its slice.
    std::size_t SliceJobs() const;
    MinimumLookup Known() const;
};

inline constexpr const char* kPlanFile = "comparison.txt";

// The digest of a function's job settings, as the plan records it.
std::string SettingsDigest(const ComparisonPlan& plan, const FunctionSetup& function);

// The setups of a folder's functions made again (the catalogue's, and formula and program from
// the user's settings), each checked against the digest the plan recorded: a replay then runs
// the very settings of the comparison. Throws Error naming a function whose settings differ.
std::vector<FunctionSetup> RecordedSetups(const ComparisonPlan& plan, const ConfigFile& user);

// Records in the plan what a trial depends on beyond its numbers: each function's settings, the
// sequence data, the program's command, the build, and the options that shape the result.
void RecordInputs(ComparisonPlan& plan, const CompareOptions& options,
                  const std::filesystem::path& nrfile);

std::string PlanText(const ComparisonPlan& plan);
// Throws Error naming the file and the line that does not belong to a plan, or the folder when
// its write was cut short (unless `halfWritten` is allowed).
ComparisonPlan ReadPlan(const std::filesystem::path& file, bool halfWritten = false);

// What two plans of one comparison share whatever their slice, options, files or cancel.
std::string ComparableText(ComparisonPlan plan);
// The first way in which two plans are not of one comparison, in words; empty when they are.
std::string PlanDifference(const ComparisonPlan& mine, const ComparisonPlan& theirs);

// A plan from its text; `file` names it in the messages.
ComparisonPlan ParsePlan(const std::string& text, const std::filesystem::path& file);

// Handed each run as soon as its trials are read; it may take them elsewhere.
using RunRead = std::function<void(RunRecord&)>;

// The records of a folder's runs.csv and trials.csv, in file order; throws Error naming the
// file and the line that is malformed.
std::vector<RunRecord> ReadRuns(const std::filesystem::path& folder, bool points,
                                const RunRead& read = {});

// A comparison folder: its plan and its runs, each job with the plan's budget and LT. Throws
// Error naming the file that cannot be read.
std::pair<ComparisonPlan, std::vector<RunRecord>> ReadFolder(const std::filesystem::path& folder,
                                                             const RunRead& read = {});

// Every problem of a merge at once, and the commands that run the slices it lacks again.
class MergeError : public Error {
public:
    MergeError();
    std::vector<std::string> problems;
    std::string rerun;
};

// Joins the shard folders of one comparison into the records of the whole comparison in job
// order, and its plan as a single process would have had it. Throws MergeError when the folders
// are not all the shards of one comparison, a shard was cancelled or misses a job.
// The shards' runs are read only once their plans agree, each handed to `read` as it is read.
std::pair<ComparisonPlan, std::vector<RunRecord>>
MergeShards(const std::vector<std::filesystem::path>& folders, const RunRead& read = {});

// Writes a comparison folder: its files and the plan, marked cancelled when the result lacks
// some of the slice's jobs. The plan is written first with a mark that the write is under way
// and last without it, so a reader never takes a mixture for a result. The files the last write
// listed and this one does not make are removed, nothing else: returns what the folder holds
// under the writer's subfolders that it did not write (a user's files, left in place).
// Refuses, before anything changes, a subfolder that is a link or a file of the user's in the
// way of one of its own. A file in `ready` (by its path in the folder) was written already and is
// only put in place. Throws WriteError or Error.
using ReadyFiles = std::map<std::string, std::shared_ptr<FileReplacement>>;
std::vector<std::filesystem::path> WriteFolder(const std::filesystem::path& folder,
                                               const ComparisonPlan& plan,
                                               const ComparisonResult& result,
                                               const ReadyFiles& ready = {});

}  // namespace sodrava::compare
