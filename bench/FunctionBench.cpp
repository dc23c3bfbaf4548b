/*
 * Measures what an objective costs per evaluation, as a typed formula, as a catalogue entry and as
 * Mig1's built-in function, and what the formula adds to a whole Mig1 run. The evaluation cases
 * hand their own callable to Evaluations, which supplies the points; FunctionRun writes a settings
 * file and starts complete runs from it.
 */
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "app/RunStart.h"
#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"
#include "functions/ObjectiveFactory.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"

namespace sodrava::bench {

namespace {

constexpr int kN = 3;
constexpr int kPointCount = 4096;

// Rastrigin at N = 3 as a user would type it.
constexpr const char* kRastriginFormula =
    "10*3 + (x1^2 - 10*cos(2*pi*x1)) + (x2^2 - 10*cos(2*pi*x2)) + (x3^2 - 10*cos(2*pi*x3))";

template <class Evaluate>
void Evaluations(benchmark::State& state, int n, Evaluate evaluate)
{
    // Cases with the same n pass identical arguments here, so their ratio compares functions and
    // not points.
    EvaluateEach(state, SpreadPoints(kPointCount, n, -5.12, 5.12, 12345), n, evaluate,
                 kEvaluations);
}

void FormulaEvaluations(benchmark::State& state)
{
    // The objective is made before timing starts, so only the calls to Value are measured.
    const auto formula = MakeFormulaObjective(kRastriginFormula, kN);
    Evaluations(state, kN, [&](const double* x) { return formula->Value(x); });
}

// Through the run's objective, as a method calls it.
void CatalogueEvaluations(benchmark::State& state, const CatalogueFunction* f)
{
    const int n = f->AnyDimension() ? kN : f->dimension;
    FunctionSettings settings;
    settings.name = f->name;
    const auto objective = MakeRunObjective(settings, n);
    Evaluations(state, n, [&](const double* x) { return objective->Value(x); });
}

// A method's own function, as the method calls it.
void BuiltInEvaluations(benchmark::State& state)
{
    Evaluations(state, kN, [](const double* x) { return Mig1Objective(x); });
}

// A whole Mig1 run at full capacity over Rastrigin's box, as the run start makes it.
void FunctionRun(benchmark::State& state, bool formula)
{
    const RunSize size = FullCapacity(Method::Mig1);
    // A file name for each case keeps one from overwriting the other's settings.
    const auto file = BenchFolder() / (formula ? "mig1-formula.ini" : "mig1-rastrigin.ini");
    WriteSettings(file, size.IT, size.LT, kN);
    ConfigFile config(file, '.');
    for (int i = 1; i <= kN; ++i) {
        config.WriteText("XZ" + std::to_string(i), "-5.12");
        config.WriteText("XV" + std::to_string(i), "5.12");
    }
    // F alone differs between the two cases; the formula text in FX is written for both.
    config.WriteText("F", formula ? kFormulaName : "rastrigin");
    config.WriteText("FX", kRastriginFormula);
    // Each run gets a fresh trace, so TrialCount speaks for that run alone.
    const auto run = [&config] {
        const auto trace = std::make_unique<SearchTrace>();
        MainFields fields;
        NullView view;
        RunContext context{*trace, view, config, SequenceFilePath()};
        StartRun(Method::Mig1, context, fields);
        return trace->TrialCount;
    };
    try {
        // An untimed first run checks the trial count, which is one more than IT: an IT of 100
        // must give 101. Timing a run that stopped early would flatter the case.
        if (run() != size.IT + 1) {
            state.SkipWithError("the run made fewer trials than its budget");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(run());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    state.counters[kTrials] = size.IT + 1;
}

}  // namespace

void RegisterFunctionCases()
{
    Repeated(benchmark::RegisterBenchmark(FormulaEvaluationCase().c_str(), FormulaEvaluations));
    Repeated(benchmark::RegisterBenchmark(BuiltInEvaluationCase().c_str(), BuiltInEvaluations));
    // The case keeps a pointer to the catalogue's entry and uses it when the benchmarks run, so
    // the entries must outlive registration.
    for (const CatalogueFunction& f : Catalogue())
        if (!f.Bbob())
            Repeated(benchmark::RegisterBenchmark(
                CatalogueEvaluationCase(std::string(f.name)).c_str(), CatalogueEvaluations, &f));
    for (const bool formula : {false, true})
        Repeated(benchmark::RegisterBenchmark(FunctionRunCase(formula).c_str(), FunctionRun,
                                              formula));
}

}  // namespace sodrava::bench
