#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/StopRequest.h"
#include "compare/Parallel.h"
#include "compare/Results.h"

namespace sodrava::compare {

// A job and the settings its run reads, as the text of a "bkonfig.ini" (JobSettingsText).
struct JobInput {
    Job job;
    std::string settings;
};

// The best-so-far column of a run from its values.
void FillBestSoFar(RunRecord& run);

// One job on the calling thread, through the same run start as a single run; keeps the points
// when asked. A run ended by the stop request returns what it made. Throws the run's error.
RunRecord RunOneJob(const JobInput& input, const std::filesystem::path& nrfile, bool points,
                    const StopRequest* stop = nullptr);

struct EngineSettings {
    std::filesystem::path nrfile;
    bool points = false;
    int workers = 1;
    const StopRequest* stop = nullptr;  // cancel: no job starts after it, running ones end
    // Called on the worker as each job finishes, side by side with the others: what can be
    // worked out from the run alone.
    std::function<void(RunRecord&)> prepare;
};

// Called on a worker thread, one call at a time, as each job finishes; it may take the record's
// trials elsewhere.
using JobFinished = std::function<void(std::size_t index, RunRecord& record)>;

struct JobFailure {
    std::size_t index = 0;
    std::string message;
};

struct EngineOutcome {
    std::vector<std::optional<RunRecord>> records;  // per job; empty where it did not finish
    std::optional<JobFailure> failure;              // the first job that failed (no job starts after it)
    bool cancelled = false;

    // The finished records in job order.
    std::vector<RunRecord> Finished() &&;
};

// Runs the jobs on a pool of worker threads. Jobs share nothing mutable, so every record is the
// same whatever the number of workers.
EngineOutcome RunJobs(const std::vector<JobInput>& jobs, const EngineSettings& settings,
                      const JobFinished& finished = {});

}  // namespace sodrava::compare
