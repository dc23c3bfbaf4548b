/*
 * Times whole Mig1 runs whose objective is answered by an external echo program, beside the same
 * runs on the built-in sin-product. Both compute the same function, so the difference in time is
 * the cost of going through the program. ProgramRun writes the settings once, and RunOn builds the
 * objective and makes the run, first untimed as a check and then once per iteration.
 */
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "app/RunStart.h"
#include "functions/ObjectiveFactory.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"

namespace sodrava::bench {

namespace {

constexpr int kN = 3;

FunctionSettings FunctionOf(bool program)
{
    FunctionSettings function;
    function.name = program ? kProgramName : "sin-product";
    // The echo program answers Mig1's own function, which is sin-product.
    function.program = "'" SODRAVA_ECHO_OBJECTIVE "'";
    return function;
}

// The whole run, the program's start and end included, as the run start makes it.
int RunOn(const FunctionSettings& function, const ConfigFile& config)
{
    const auto trace = std::make_unique<SearchTrace>();
    MainFields fields;
    NullView view;
    StopRequest stop;
    RunContext context{*trace, view, config, SequenceFilePath()};
    context.stop = &stop;
    // The order counts: HostOf gets the context with its stop already set, and StartRun gets it
    // with the objective in place. The context holds a plain pointer; this owner, declared last,
    // is destroyed first, while stop, view and trace still exist.
    const std::unique_ptr<RunObjective> objective =
        MakeRunObjective(function, kN, HostOf(context));
    context.objective = objective.get();
    StartRun(Method::Mig1, context, fields);
    return trace->TrialCount;
}

void ProgramRun(benchmark::State& state, bool program)
{
    const RunSize size = FullCapacity(Method::Mig1);
    const auto file = BenchFolder() / "mig1-program.ini";
    WriteSettings(file, size.IT, size.LT, kN);
    const ConfigFile config(file, '.');
    const FunctionSettings function = FunctionOf(program);
    try {
        if (RunOn(function, config) != size.IT + 1) {
            state.SkipWithError("the run made fewer trials than its budget");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(RunOn(function, config));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    // The targets table divides by this count to get the extra time per trial.
    state.counters[kTrials] = size.IT + 1;
}

}  // namespace

void RegisterProgramCases()
{
    for (const bool program : {false, true})
        Repeated(benchmark::RegisterBenchmark(ProgramRunCase(program).c_str(), ProgramRun,
                                              program));
}

}  // namespace sodrava::bench
