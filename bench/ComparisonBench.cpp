#include <benchmark/benchmark.h>

#include <QEventLoop>

#include <chrono>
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

class NoErrors : public ErrorSink {
public:
    void Report(const std::exception& error) override { text = error.what(); }
    std::string text;
};

int Cores() { return std::max(1, int(std::thread::hardware_concurrency())); }

// The default comparison at IT 2000 through sodrava-compare's core, every file written.
void Tool(benchmark::State& state)
{
    compare::CompareEnvironment environment;
    environment.config = ConfigFilePath();
    environment.nrfile = SequenceFilePath();
    environment.cores = Cores();
    const std::string output = (BenchFolder() / "comparison").string();
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int code = compare::RunCompareTool(
            {"--budget", std::to_string(kComparisonBudget), "--jobs", std::to_string(Cores()),
             "--quiet", "--output", output},
            environment, out, err);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (code != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
}

// The same comparison in the desktop window, from "Pradėti" to the end of its last redraw.
void Window(benchmark::State& state)
{
    NoErrors errors;
    ComparisonWindow window(
        ComparisonWindowSetup{&errors, ConfigFilePath(), SequenceFilePath(), '.', nullptr});
    window.show();
    compare::CompareOptions options = window.Settings->Options();
    options.functions = compare::DefaultFunctions();
    options.dims = {3};
    options.runs = 15;
    options.budget = kComparisonBudget;
    options.lt = 10;
    options.jobs = Cores();
    window.Settings->SetOptions(options);
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&window, &ComparisonWindow::Finished, &loop, &QEventLoop::quit);
        const auto start = std::chrono::steady_clock::now();
        window.Start1Click();
        if (window.Running())
            loop.exec();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!errors.text.empty()) {
            state.SkipWithError(errors.text.c_str());
            break;
        }
    }
    state.counters[kRedraws] = window.Redraws();
}

}  // namespace

void RegisterComparisonCases()
{
    // Tens of seconds each: one iteration, the window right after the tool.
    benchmark::RegisterBenchmark(ComparisonCase(false).c_str(), Tool)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark(ComparisonCase(true).c_str(), Window)->UseManualTime()->Iterations(1);
}

}  // namespace sodrava::bench
