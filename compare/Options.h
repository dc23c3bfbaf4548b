#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "options/CommandLine.h"

namespace sodrava::compare {

using ::sodrava::UsageError;

// The I-th (from 1) of K slices of a job list: job j (from 0) belongs to slice j mod K + 1.
struct Shard {
    int index = 1;
    int count = 1;

    bool Whole() const { return count == 1; }
    bool Holds(std::size_t job) const { return static_cast<int>(job % count) + 1 == index; }
    friend bool operator==(const Shard&, const Shard&) = default;
};

// "I/K" with 1 <= I <= K; throws UsageError.
Shard ParseShard(const std::string& text);

// The slice of a Slurm job array's task from its variables (SLURM_ARRAY_TASK_ID and _MIN with
// _MAX or _COUNT), and the task id of slice 1. Throws UsageError when they are missing.
using Variable = std::function<std::optional<std::string>(const std::string& name)>;
std::pair<Shard, int> SlurmShard(const Variable& variable);

// What the command line of sodrava-compare asks for.
struct CompareOptions {
    std::vector<std::string> methods;
    std::vector<std::string> functions;
    std::vector<int> dims = {3};
    int runs = 15;
    int budget = 2000;
    bool budgetPerDim = false;   // "--budget 100d": budget trials per variable
    std::vector<int> instances;  // of the BBOB functions; empty: the default ones
    int lt = 10;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> nrfile;
    int jobs = 0;  // 0: one per CPU the process may use
    Shard shard;
    bool shardFromSlurm = false;  // --shard auto: the slice of a Slurm job array's task
    bool resume = false;          // run only the jobs the folder's journal lacks
    bool wait = false;            // wait for another comparison writing the folder
    bool points = false;
    std::filesystem::path output = "comparison";
    bool quiet = false;
    bool report = false;  // also DIR/report.html
    bool help = false;
    std::vector<std::filesystem::path> merge;  // --merge: the folders to join
};

// The options that shape the result (not the slice, the folder, the workers or the progress)
// as arguments a shell reads back.
std::string ShapingArguments(const CompareOptions& options);

// The argument as a POSIX shell reads it back: quoted unless it holds only safe characters.
std::string ShellWord(const std::string& argument);

// The default functions: seven of fixed dimension and two of any.
std::vector<std::string> DefaultFunctions();

// Parses the arguments (without the program name); `methods` start as the given defaults.
// Throws UsageError naming the argument.
CompareOptions ParseCompareArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string> defaultMethods);

}  // namespace sodrava::compare
