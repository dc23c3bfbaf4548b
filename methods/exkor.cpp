#include "methods/exkor.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/ExkorLineSearch.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"

namespace sodrava {

namespace {

constexpr int kMaxGridPoints = 100;  // what the line-search work arrays hold
constexpr int kSweepBudget = 100;    // evaluations a line search may plan for
constexpr double kTolerance = 1e-6;  // both tolerances of every line search

}  // namespace

void CheckExkorSettings(int IT, int LT, int N, int leastN)
{
    constexpr Method exkor = Method::Exkor;
    CheckVariableCount(exkor, N, leastN);
    // IT = 0 would make LT + 2 trials into LT + 1 slots; IT = 1 gives the value plot the scale
    // IT - 1 = 0.
    constexpr int kLeastIT = 2;
    if (IT < kLeastIT)
        RefuseSetting(IterationsSetting(IT), exkor, AllowedAtLeast(kLeastIT));
    // The grid step divides by LT - 1; the work arrays hold 100 grid points.
    constexpr int kLeastLT = 2;
    if (LT < kLeastLT || LT > kMaxGridPoints)
        RefuseSetting(InitialIterationsSetting(LT), exkor,
                      AllowedBetween(kLeastLT, kMaxGridPoints));
    if (OverflowsPointStore(IT, LT))
        RefuseSetting(BudgetsSetting(IT, LT), exkor,
                      Format(Tr("leidžiama IT + LT ne daugiau kaip %1"), kPointSlots - 1));
}

void RunExkor(TExkoras& state, RunContext& context)
{
    const ConfigFile& config = context.config;
    state.IT = config.ReadInteger("IT", 20);
    state.LT = config.ReadInteger("LT", 5);
    state.N = config.ReadInteger("N", 3);
    CheckExkorSettings(state.IT, state.LT, state.N, LeastVariables(!context.objective));
    // The file may have been saved since the run start read the bounds: more variables than
    // the trace holds bounds for would be read outside them.
    if (state.N != context.trace.N || context.trace.Lower.size() < static_cast<std::size_t>(state.N))
        throw SettingsError(
            Format(Tr("Nustatymų failas pakeistas skaičiuojant: N = %1, o skaičiavimas pradėtas su "
                      "N = %2."),
                   state.N, context.trace.N));
    const int IT = state.IT;
    const int LT = state.LT;
    const int N = state.N;

    // Zeros in every slot, so the projection redraw after an early end reads defined points.
    SearchTrace& trace = context.trace;
    const int lastSlot = IT + LT;
    trace.Points.Allocate(lastSlot, N + 1);
    if (RunNumberOf(context) == 0) {
        for (int k = 1; k <= N; ++k)
            trace.Points[0][k - 1] = config.ReadReal("XP" + std::to_string(k), "0");
    } else {
        // An independent run starts from a point drawn uniformly in the box.
        LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
        RandomPointInBox(context.sequence, trace.Points[0], trace.Lower.data(),
                         trace.Upper.data(), N);
    }
    state.limits = InitExkorLimits();
    trace.Values.assign(static_cast<std::size_t>(lastSlot) + 1, 0.0);
    trace.StartTrials();

    const TrialObjective objective(context, ExkorObjective);
    BeginTrialArithmetic();
    trace.Values[0] = EndTrialArithmetic(objective(trace.Points[0]));
    context.view.ShowCurrentValue(trace.Values[0]);

    state.WorkPoint.assign(trace.Points[0], trace.Points[0] + N);
    const auto arrays = std::make_unique<ExkorWorkArrays>();
    CoordinateSearch(state, context, state.WorkPoint.data(), context.trace.Lower.data(),
                     context.trace.Upper.data(), N, state.BestValue, IT, LT, *arrays);

    // For readers of the whole run: the earliest trial that holds the record.
    const auto first = std::find(trace.Values.begin(), trace.Values.begin() + trace.TrialCount,
                                 state.BestValue);
    trace.BestTrial = static_cast<int>(first - trace.Values.begin());
}

void CoordinateSearch(TExkoras& state, RunContext& context, double* W, const double* lower,
                      const double* upper, int N, double& best, int IT, int LT,
                      ExkorWorkArrays& arrays)
{
    SearchTrace& trace = context.trace;
    trace.IT = IT;
    trace.TrialCount = 0;

    BeginTrialArithmetic();
    best = EndTrialArithmetic(TrialObjective(context, ExkorObjective)(W));
    trace.Values[0] = best;
    trace.CountTrial(0, W, N);
    if (StopAfterTrial(context))
        return;

    // A line search may overspend its budget (grid and first main trial), so the run makes
    // between IT and IT+LT trials.
    int remaining = IT - 1;
    int budget = std::min(kSweepBudget, remaining);
    for (;;) {
        int sweepEvaluations = 0;
        for (int i = 0; i < N; ++i) {
            context.view.ShowCurrentValue(best);
            int count = 0;
            const int result = LineSearch(state, context, best, budget, lower[i], upper[i], LT,
                                          kTolerance, kTolerance, i, W, N, arrays, count);
            if (result == -1) {
                // Marks the first trial of the aborted line search.
                context.view.Isvesk_Min_Reiksme(trace.Values.data(), IT, IT - remaining);
                return;
            }
            remaining -= count;
            sweepEvaluations += count;
            context.view.Isvesk_Reiksme(trace.Values.data(), IT - 1, IT - remaining - 1);
            if (result == kLineSearchStopped || remaining <= 0)
                return;
            budget = std::min(kSweepBudget, remaining);
        }
        // Every range failed the width test: further sweeps could never evaluate anything.
        if (sweepEvaluations == 0)
            return;
    }
}

}  // namespace sodrava
