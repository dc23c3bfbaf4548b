/*
 * Times P-algorithm runs, with and without a local phase, through Google Benchmark.
 * RegisterBayesPCases binds case names to BayesPRun, which times a given selection, and to
 * GrowthRun, which takes N and IT as they vary. Both build a new PRun in each iteration; its
 * constructor does the whole run and leaves the result in its trace. A std::exception is reported
 * as the case's error instead of ending the program.
 */
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <exception>
#include <memory>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "methods/BayesP.h"
#include "methods/BayesPL.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"

namespace sodrava::bench {

namespace {

// One P-algorithm run, LT = 10, on its own function (the sin-product) in [-1.5, 1.5]^N; with
// its local phase or without.
struct PRun {
    PRun(PSelection selection, int IT, int N = 3, bool local = false)
    {
        trace->IT = IT;
        trace->N = N;
        trace->Lower.assign(N, -1.5);
        trace->Upper.assign(N, 1.5);
        const ConfigFile config(BenchFolder() / "no-such-bkonfig.ini", '.');
        RunContext context{*trace, view, config, SequenceFilePath()};
        // RunBayesPL takes no selection, so that argument matters only when local is false.
        if (local)
            RunBayesPL(context, N, IT, kBayesPLT);
        else
            RunBayesP(context, N, IT, kBayesPLT, selection);
    }

    bool SameTrials(const PRun& other) const
    {
        // Compares bit patterns, not values: 0.0 and -0.0 differ, while a NaN matches another with
        // the same bits.
        const auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        if (trace->TrialCount != other.trace->TrialCount)
            return false;
        for (int t = 0; t < trace->TrialCount; ++t) {
            if (!same(trace->Values[t], other.trace->Values[t]))
                return false;
            // Three coordinates fit the default N, with which both compared runs are made.
            for (int k = 0; k < 3; ++k)
                if (!same(trace->Points[t][k], other.trace->Points[t][k]))
                    return false;
        }
        return true;
    }

    std::unique_ptr<SearchTrace> trace = std::make_unique<SearchTrace>();
    NullView view;
};

bool PrunedAndStraightforwardAgree()
{
    // Both runs are made once per process, at the first call, and later calls reuse the answer; if
    // one throws, the next call tries again.
    static const bool agree = PRun(PSelection::Pruned, kBayesPIT)
                                  .SameTrials(PRun(PSelection::Straightforward, kBayesPIT));
    return agree;
}

void BayesPRun(benchmark::State& state, PSelection selection, int IT)
{
    try {
        // Done before the timed loop, so the two checking runs are not measured; on a mismatch the
        // case ends without a timing.
        if (IT == kBayesPIT && !PrunedAndStraightforwardAgree()) {
            state.SkipWithError("the pruned and the straightforward selection make different trials");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(PRun(selection, IT).trace->BestTrial);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

void GrowthRun(benchmark::State& state, bool local, int N, int IT)
{
    try {
        for (auto _ : state)
            benchmark::DoNotOptimize(PRun(PSelection::Pruned, IT, N, local).trace->BestTrial);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

}  // namespace

void RegisterBayesPCases()
{
    for (const bool pruned : {true, false})
        benchmark::RegisterBenchmark(BayesPCase(pruned, kBayesPIT).c_str(), BayesPRun,
                                     pruned ? PSelection::Pruned : PSelection::Straightforward,
                                     kBayesPIT)
            ->Unit(benchmark::kMillisecond);
    // One fixed iteration, so the library does not repeat the run to fill its minimum time.
    benchmark::RegisterBenchmark(BayesPCase(true, kPoints).c_str(), BayesPRun, PSelection::Pruned,
                                 kPoints)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    for (const bool local : {false, true})
        for (const int N : kRunDimensions)
            for (const int IT : kPGrowthIT)
                benchmark::RegisterBenchmark(PGrowthCase(local, N, IT).c_str(), GrowthRun, local, N,
                                             IT)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
}

}  // namespace sodrava::bench
