/*
 * Times one comparison through the command-line tool's core and through the desktop window, and
 * reports how much longer the window takes. WindowAgainstTool builds one window, sets its options
 * and then alternates ToolSeconds and WindowSeconds. Either of them signals failure by marking the
 * benchmark state and returning nothing, which ends the rounds and leaves the counters unset.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "compare/CompareTool.h"
#include "compare/Options.h"
#include "compare/window/ComparisonWindow.h"
#include "compare/window/SettingsForm.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"

namespace sodrava::bench {

namespace {

// The text is never cleared, so an error reported while the window is being built also fails the
// first timed window run.
class NoErrors : public ErrorSink {
public:
    void Report(const std::exception& error) override { text = error.what(); }
    std::string text;
};

// hardware_concurrency() may give 0 when the count is unknown; the floor keeps the job count at
// one or more.
int Cores() { return std::max(1, int(std::thread::hardware_concurrency())); }

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The default comparison at IT 2000 through sodrava-compare's core, every file written.
std::optional<double> ToolSeconds(benchmark::State& state)
{
    compare::CompareEnvironment environment;
    environment.config = ConfigFilePath();
    environment.nrfile = SequenceFilePath();
    environment.cores = Cores();
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int code = compare::RunCompareTool(
        {"--budget", std::to_string(kComparisonBudget), "--jobs", std::to_string(Cores()),
         "--quiet", "--output", (BenchFolder() / "comparison").string()},
        environment, out, err);
    const double seconds = Seconds(start);
    if (code != 0) {
        state.SkipWithError(err.str().c_str());
        return std::nullopt;
    }
    return seconds;
}

// The same comparison in the desktop window, from "Pradėti" to the end of its last redraw;
// `longestPause` grows to the longest the event loop went without answering while the jobs ran.
std::optional<double> WindowSeconds(benchmark::State& state, ComparisonWindow& window,
                                    NoErrors& errors, double& longestPause)
{
    // Connected before the click, and cut when `loop` goes out of scope, so that rounds do not
    // pile up connections on the shared window.
    QEventLoop loop;
    QObject::connect(&window, &ComparisonWindow::Finished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // The first tick only starts the stopwatch; each later one reads the milliseconds since
        // the tick before. A loop blocked for 40 ms shows up as 40 or more, while an idle one
        // reads about the timer's 5 ms.
        if (window.Running() && sinceTick.isValid())
            longestPause = std::max(longestPause, double(sinceTick.elapsed()));
        sinceTick.start();
    });
    ticker.start(5);
    const auto start = std::chrono::steady_clock::now();
    window.StartClick();
    // If the run already ended within StartClick, exec() would wait for a quit that never comes.
    if (window.Running())
        loop.exec();
    const double seconds = Seconds(start);
    if (!errors.text.empty()) {
        state.SkipWithError(errors.text.c_str());
        return std::nullopt;
    }
    return seconds;
}

// The tool and the window in turn, so that a machine that slows down for a while slows both.
void WindowAgainstTool(benchmark::State& state)
{
    constexpr int kRounds = 3;
    NoErrors errors;
    ComparisonWindow window(
        ComparisonWindowSetup{&errors, ConfigFilePath(), SequenceFilePath(), '.', nullptr});
    window.show();
    // Starts from the form's own options, so whatever is not set below keeps the form's value.
    compare::CompareOptions options = window.Settings->Options();
    options.functions = compare::DefaultFunctions();
    options.dims = {3};
    options.runs = 15;
    options.budget = kComparisonBudget;
    options.lt = 10;
    options.jobs = Cores();
    window.Settings->SetOptions(options);
    double tool = 0.0, shown = 0.0, longestPause = 0.0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds && !state.error_occurred(); ++round) {
            const std::optional<double> a = ToolSeconds(state);
            const std::optional<double> b =
                a ? WindowSeconds(state, window, errors, longestPause) : std::nullopt;
            if (!a || !b)
                break;
            tool += *a;
            shown += *b;
        }
        state.SetIterationTime(shown);
    }
    if (state.error_occurred() || tool <= 0.0)
        return;
    // With tool 6 s and shown 6.6 s over the three rounds, this gives 2000 ms per tool run and a
    // ratio of 1.1. Dividing by kRounds alone is right only because the case runs a single
    // iteration.
    state.counters[kToolMs] = tool / kRounds * 1e3;
    state.counters[kWindowOverTool] = shown / tool;
    state.counters[kRedraws] = double(window.Redraws()) / kRounds;
    state.counters[kLongestPauseMs] = longestPause;
}

}  // namespace

void RegisterComparisonCases()
{
    // Seconds each: one iteration of several rounds.
    benchmark::RegisterBenchmark(ComparisonCase().c_str(), WindowAgainstTool)
        ->UseManualTime()
        ->Iterations(1);
}

}  // namespace sodrava::bench
