/*
 * Measures whole programs from start to exit with their peak memory, and the CSV writer against
 * bare number formatting. StartToExit times RunToExit, then asks PeakResidentKiB for the memory in
 * separate untimed starts. CsvWriter and ToChars each fill a trace through FillTrace, whose fixed
 * seed gives both the same numbers, so their times can be divided.
 */
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "Cases.h"
#include "Registration.h"
#include "app/BatchRun.h"
#include "app/SearchTrace.h"
#include "numerics/ShortestText.h"

extern char** environ;

namespace sodrava::bench {

namespace {

// Runs the program with its output to /dev/null; false unless it exits with 0.
bool RunToExit(const std::vector<const char*>& command)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const char* word : command)
        argv.push_back(const_cast<char*>(word));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Freed before the result is looked at, so a failed spawn releases it too.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    // WIFEXITED comes first because WEXITSTATUS means nothing for a program ended by a signal.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program's peak resident size in KiB, measured by the small starter; -1 when it failed.
long PeakResidentKiB(std::vector<const char*> command)
{
    command.insert(command.begin(), SODRAVA_PEAK_RESIDENT);
    std::string line;
    // The quotes keep the shell from splitting or expanding a word, which must itself hold no
    // single quote.
    for (const char* word : command)
        line += std::string(line.empty() ? "" : " ") + "'" + word + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return -1;
    long kib = -1;
    if (std::fscanf(pipe, "%ld", &kib) != 1)
        kib = -1;
    // pclose passes on the starter's exit status, so a printed figure counts only if the starter
    // ended with 0.
    return pclose(pipe) == 0 ? kib : -1;
}

void StartToExit(benchmark::State& state, std::vector<const char*> command)
{
    for (auto _ : state)
        if (!RunToExit(command)) {
            state.SkipWithError((std::string(command[0]) + " did not run to a clean exit").c_str());
            return;
        }
    // Starting from 0 keeps a failed measurement's -1 from winning; the case is skipped only when
    // none of the five starts gives a size.
    long peak = 0;
    for (int k = 0; k < 5; ++k)
        peak = std::max(peak, PeakResidentKiB(command));
    if (peak <= 0) {
        state.SkipWithError("no peak resident size");
        return;
    }
    state.counters[kPeakResidentMiB] = double(peak) / 1024.0;
}

// A full-capacity trace of N variables, its numbers spread over many magnitudes as a run's are.
void FillTrace(SearchTrace& trace, int N)
{
    trace.N = N;
    trace.Values.resize(kPoints);
    trace.Points.Allocate(kPoints - 1, N);
    trace.StartTrials();
    unsigned long long state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fill a double's precision and give a number from 0 up to but not
        // including 1. Values then fall between -10 and 10, and coordinates between -2 and 2.
        return double(state >> 11) / double(1ULL << 53);
    };
    std::vector<double> point(static_cast<std::size_t>(N));
    for (int t = 0; t < kPoints; ++t) {
        trace.Values[t] = (next() - 0.5) * 20.0;
        for (double& x : point)
            x = next() * 4.0 - 2.0;
        trace.CountTrial(t, point.data(), N);
    }
}

void CsvWriter(benchmark::State& state, int N)
{
    SearchTrace trace;
    FillTrace(trace, N);
    std::size_t bytes = 0;
    for (auto _ : state)
        WriteTraceCsv(trace, [&](std::string_view chunk) { bytes += chunk.size(); });
    benchmark::DoNotOptimize(bytes);
}

// The least the CSV can cost: the same numbers by std::to_chars into one buffer, no separators.
void ToChars(benchmark::State& state, int N)
{
    SearchTrace trace;
    FillTrace(trace, N);
    // One slot for each number of a trial: its index, its value and N coordinates, so five slots
    // at N 3. Each limit below starts at the last written character, so the total stays within the
    // buffer.
    std::vector<char> buffer((std::size_t(N) + 2) * kShortestTextSize);
    std::size_t bytes = 0;
    for (auto _ : state)
        for (int t = 0; t < trace.TrialCount; ++t) {
            char* at = std::to_chars(buffer.data(), buffer.data() + kShortestTextSize, t).ptr;
            at = std::to_chars(at, at + kShortestTextSize, trace.Values[t]).ptr;
            for (int k = 0; k < N; ++k)
                at = std::to_chars(at, at + kShortestTextSize, trace.Points[t][k]).ptr;
            bytes += std::size_t(at - buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
    benchmark::DoNotOptimize(bytes);
}

}  // namespace

void RegisterProcessCases()
{
    // The count is fixed because waiting for a child uses little of this process's CPU time, by
    // which the library would otherwise choose it.
    Repeated(benchmark::RegisterBenchmark(StartupCase(false).c_str(), StartToExit,
                                          std::vector<const char*>{SODRAVA_BATCH_TOOL,
                                                                   "--list-functions"}))
        ->Iterations(40);
    Repeated(benchmark::RegisterBenchmark(StartupCase(true).c_str(), StartToExit,
                                          std::vector<const char*>{SODRAVA_QT_CORE_ONLY}))
        ->Iterations(40);
    for (const int N : kCsvDimensions) {
        Repeated(benchmark::RegisterBenchmark(CsvCase(false, N).c_str(), CsvWriter, N));
        Repeated(benchmark::RegisterBenchmark(CsvCase(true, N).c_str(), ToChars, N));
    }
}

}  // namespace sodrava::bench
