#pragma once
#include <benchmark/benchmark.h>

namespace sodrava::bench {

// For the short cases that a ratio is taken of: the median of several repetitions, as a shared
// machine slows single ones down at random.
inline benchmark::internal::Benchmark* Repeated(benchmark::internal::Benchmark* benchmark)
{
    return benchmark->Repetitions(5)->DisplayAggregatesOnly(true);
}

// LP-tau points, headless runs beside their bare work, and the two Bayes selections.
void RegisterCoreCases();
// The P-algorithm's pruned selection beside the straightforward one, and a full-capacity run.
void RegisterBayesPCases();
// Formula, catalogue and built-in functions per evaluation, and Mig1 runs on the formula beside
// the catalogue.
void RegisterFunctionCases();
// The default comparison: on the engine with one worker and with one per core, its jobs one by
// one, their bare runs, and its peak resident size.
void RegisterCompareCases();
// Each BBOB function at N 10 beside its plain formula.
void RegisterBbobCases();
// Mig1 runs through the minimal external program beside the same runs on the catalogue.
void RegisterProgramCases();
// The batch tool's start-up beside a program that only links Qt Core, and the trials' CSV beside
// std::to_chars of its numbers.
void RegisterProcessCases();

#ifdef SODRAVA_BENCH_DESKTOP
// The desktop program offscreen and the chart export; needs the QApplication of main.
void RegisterDesktopCases();
// The default comparison in the desktop window and in sodrava-compare.
void RegisterComparisonCases();
// Closes the windows the desktop cases keep open, while the QApplication still exists.
void CloseDesktop();
#endif

}  // namespace sodrava::bench
