#include <benchmark/benchmark.h>

#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "app/MethodTraits.h"
#include "app/RunStart.h"
#include "compare/CompareTool.h"
#include "compare/Engine.h"
#include "compare/JobList.h"
#include "compare/Options.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "numerics/SequenceData.h"

namespace sodrava::bench {

namespace {

// hardware_concurrency may return 0 when the count is unknown; the result is used as a number of
// workers, so it is kept at 1 or more.
int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

std::vector<compare::JobInput> DefaultJobs(int IT)
{
    const ConfigFile none(BenchFolder() / "none.ini", '.');
    const auto setups = compare::ResolveFunctions(compare::DefaultFunctions(), {3}, none);
    return compare::JobInputs(compare::JobList(setups, MethodsNamed("system"), 15, IT, 10), setups);
}

void Engine(benchmark::State& state, int workers)
{
    const auto jobs = DefaultJobs(kComparisonBudget);
    compare::EngineSettings settings;
    settings.nrfile = SequenceFilePath();
    settings.workers = workers;
    double cpu = 0.0;
    for (auto _ : state) {
        // std::clock adds up the CPU time of all threads of the process: four workers busy for 2 s
        // count as about 8 s.
        const std::clock_t start = std::clock();
        compare::EngineOutcome outcome = compare::RunJobs(jobs, settings);
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        // The time of a comparison with a failed job cannot be set against the others, so the case
        // is dropped.
        if (outcome.failure) {
            state.SkipWithError(outcome.failure->message.c_str());
            return;
        }
        benchmark::DoNotOptimize(outcome.records.data());
    }
    state.counters["workers"] = workers;
    // The process's CPU time: beside the wall time, how many cores the machine gave the workers.
    state.counters[kCpuSeconds] = cpu / static_cast<double>(state.iterations());
}

void JobByJob(benchmark::State& state)
{
    const auto jobs = DefaultJobs(kComparisonBudget);
    for (auto _ : state)
        for (const compare::JobInput& job : jobs)
            benchmark::DoNotOptimize(compare::RunOneJob(job, SequenceFilePath(), false).Trials());
}

// The same runs as the method makes them on their own: nothing recorded, nothing counted.
void BareRuns(benchmark::State& state)
{
    const auto jobs = DefaultJobs(kComparisonBudget);
    for (auto _ : state)
        for (const compare::JobInput& job : jobs) {
            const auto trace = std::make_unique<SearchTrace>();
            MainFields fields;
            NullView view;
            const ConfigFile config = ConfigFile::FromText(job.settings, '.');
            RunContext context{*trace, view, config, SequenceFilePath()};
            StartRun(job.job.method, context, fields);
            benchmark::DoNotOptimize(trace->TrialCount);
        }
}

// sodrava-compare's core on the arguments at each iteration of the case; false after an error.
bool RunTool(benchmark::State& state, const std::vector<std::string>& arguments)
{
    compare::CompareEnvironment environment;
    environment.config = BenchFolder() / "none.ini";
    environment.nrfile = SequenceFilePath();
    environment.cores = Cores();
    std::ostringstream out, err;
    for (auto _ : state)
        if (compare::RunCompareTool(arguments, environment, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return false;
        }
    return true;
}

// The whole tool, files included, once: its peak resident size beside what its trials take.
// With the functions of any dimension at N = dims: the runs still going hold their points.
void Memory(benchmark::State& state, int dims)
{
    const bool reset = ResetPeakResident();
    if (!RunTool(state, {"--budget", std::to_string(kCompareMemoryIT), "--dims",
                         std::to_string(dims), "--quiet", "--output",
                         (BenchFolder() / "comparison").string()}))
        return;
    // The trials the runs made, from the trials column of runs.csv.
    long long trials = 0;
    std::ifstream runs(BenchFolder() / "comparison" / "runs.csv");
    std::string line;
    std::getline(runs, line);
    while (std::getline(runs, line)) {
        std::size_t at = 0;
        for (int comma = 0; comma < 4; ++comma)
            at = line.find(',', at) + 1;
        trials += std::stoll(line.substr(at));
    }
    if (const auto peak = PeakResidentMiB(); peak && reset)
        state.counters[kPeakResidentMiB] = *peak;
    state.counters[kTrialsKeptMiB] = static_cast<double>(trials) * 16.0 / (1024.0 * 1024.0);
}

// The text of trials.csv of the default comparison, made on one thread: how fast it comes.
void TrialsText(benchmark::State& state)
{
    const auto jobs = DefaultJobs(kComparisonBudget);
    compare::EngineSettings settings;
    settings.nrfile = SequenceFilePath();
    settings.workers = Cores();
    const compare::ComparisonResult result =
        compare::Summarise(compare::RunJobs(jobs, settings).Finished(), [](const std::string&, int, int) {
            return std::optional<double>(0.0);
        });
    double bytes = 0.0;
    for (auto _ : state) {
        std::size_t size = 0;
        compare::WriteTrialsCsv(result, false, [&size](std::string_view piece) { size += piece.size(); });
        bytes += double(size);
    }
    state.counters[kTextGBps] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
}

// The whole tool on every method, each file written, once; with its peak resident size.
void Tool(benchmark::State& state, int workers, int runs)
{
    // The previous row's hundreds of megabytes still on their way to the disk would slow this
    // row's fsyncs and be counted against it.
    ::sync();
    const bool reset = ResetPeakResident();
    if (!RunTool(state, {"--methods", "all", "--runs", std::to_string(runs), "--budget",
                         std::to_string(kComparisonBudget), "--jobs", std::to_string(workers),
                         "--quiet", "--output", (BenchFolder() / "tool").string()}))
        return;
    if (const auto peak = PeakResidentMiB(); peak && reset)
        state.counters[kPeakResidentMiB] = *peak;
    std::filesystem::remove_all(BenchFolder() / "tool");
}

}  // namespace

void RegisterCompareCases()
{
    for (const int workers : {1, Cores()})
        benchmark::RegisterBenchmark(CompareCase("jobs-" + std::to_string(workers)).c_str(),
                                     Engine, workers)
            ->Iterations(1)
            ->Repetitions(3)
            ->DisplayAggregatesOnly(true)
            ->UseRealTime();
    benchmark::RegisterBenchmark(CompareCase("job-by-job").c_str(), JobByJob)
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
    benchmark::RegisterBenchmark(CompareCase("bare").c_str(), BareRuns)
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
    benchmark::RegisterBenchmark(CompareCase("trials-csv").c_str(), TrialsText)
        ->MinTime(1.0)
        ->UseRealTime();
    for (const int workers : {1, Cores()})
        benchmark::RegisterBenchmark(CompareCase("tool-jobs-" + std::to_string(workers)).c_str(),
                                     Tool, workers, kToolRuns[0])
            ->Iterations(1)
            ->UseRealTime();
    // Last in the suite's order of memory: they grow the heap the most, the larger N last.
    for (const int dims : {3, kCompareMemoryLargeN})
        benchmark::RegisterBenchmark(CompareCase(MemoryCase(dims)).c_str(), Memory, dims)
            ->Iterations(1);
    for (const int runs : kToolRuns)
        benchmark::RegisterBenchmark(CompareCase("tool-runs-" + std::to_string(runs)).c_str(),
                                     Tool, Cores(), runs)
            ->Iterations(1)
            ->UseRealTime();
}

}  // namespace sodrava::bench
