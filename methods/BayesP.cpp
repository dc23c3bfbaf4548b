/*
 * Checks the settings of the P-algorithm and runs it. A run loads its sequence data and sizes the
 * trace, then a loop makes max(IT, LT) trials unless stopped: the first LT at LP-tau points, the
 * rest where the selector chooses. Each value goes to both the trace and the selector, so a later
 * choice rests on all trials before it.
 */
#include "methods/BayesP.h"

#include <algorithm>
#include <vector>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/LpTau.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

class PAlgorithm {
public:
    PAlgorithm(RunContext& context, int N, int IT, int LT, PSelection selection)
        : context_(context), trace_(context.trace), objective_(context, BayesObjective), N_(N),
          LT_(LT), trials_(std::max(IT, LT)), selector_(N, trials_, selection),
          point_(static_cast<std::size_t>(N))
    {
    }
    // A failed run leaves no empty slot for the projection (a stopped one is released at its stop).
    ~PAlgorithm() { trace_.Points.Release(trace_.TrialCount); }
    // The destructor releases points of a trace it does not own, so a copy would release them a
    // second time.
    PAlgorithm(const PAlgorithm&) = delete;
    PAlgorithm& operator=(const PAlgorithm&) = delete;

    void Run()
    {
        const double* lower = trace_.Lower.data();
        const double* upper = trace_.Upper.data();
        for (int i = 0; i < trials_; ++i) {
            BeginTrialArithmetic();
            // With LT >= IT this holds for every i, and the selector never chooses a point.
            if (i < LT_)
                LpTauPointInBox(context_.sequence, point_.data(), lower, upper, N_, i);
            else
                selector_.Choose(context_.sequence, trace_, i, best_, point_.data());
            // The trial is recorded before the stop is asked for, so a stopped run keeps its last
            // trial.
            MakeTrial(i);
            if (StopAfterTrial(context_))
                break;
        }
    }

private:
    void MakeTrial(int i)
    {
        const double value = EndTrialArithmetic(objective_(point_.data()));
        RecordTrial(context_, i, value, point_.data(), N_, trials_, trace_.Lower.data(),
                    trace_.Upper.data(), best_);
        selector_.Add(point_.data(), value);
    }

    RunContext& context_;
    SearchTrace& trace_;
    const TrialObjective objective_;
    // Members are initialised in the order declared here, so trials_ must stay above selector_,
    // whose constructor takes it.
    const int N_, LT_, trials_;
    PSelector selector_;
    std::vector<double> point_;
    double best_ = r1mach(2);
};

}  // namespace

void CheckPAlgorithmSettings(Method method, int IT, int LT, int N, int leastN)
{
    CheckVariableCount(method, N, leastN);
    CheckBudgets(method, IT, LT);
    // The larger budget alone counts: IT = 30 and LT = 50 make 50 trials, not 80.
    if (std::max(IT, LT) > kPointSlots - 1)
        RefuseSetting(BudgetsSetting(IT, LT), method,
                      Format(Tr("leidžiama didesnis iš jų ne daugiau kaip %1"), kPointSlots - 1));
    CheckInitialLpTauTrials(method, LT, N, leastN);
}

void CheckBayesPSettings(int IT, int LT, int N, int leastN)
{
    CheckPAlgorithmSettings(Method::BayesP, IT, LT, N, leastN);
}

void RunBayesP(RunContext& context, int N, int IT, int LT, PSelection selection)
{
    SearchTrace& trace = context.trace;
    const int trials = std::max(IT, LT);
    // Must come before the run, as both the LP-tau points and the selector's choice use this
    // sequence.
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
    trace.Points.Allocate(trials - 1, N);
    trace.Values.assign(static_cast<std::size_t>(trials), 0.0);
    trace.StartTrials();
    // The temporary is destroyed at the end of this statement, also when Run throws, so its points
    // are released before the caller goes on.
    PAlgorithm(context, N, IT, LT, selection).Run();
}

}  // namespace sodrava
