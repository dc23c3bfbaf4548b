#include "methods/BayesPL.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "methods/BasinStarts.h"
#include "methods/BayesP.h"
#include "methods/LibraryTrials.h"
#include "methods/NloptHandle.h"
#include "methods/PSelection.h"
#include "numerics/LpTau.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

// Global trials are at least this share of all trials when a local phase starts: the model
// keeps finding new basins while the local phases refine the old ones.
constexpr double kGlobalShare = 0.1;
// BOBYQA's first step, times the same (ln n / n)^(1/N), at most half the box: long enough to
// follow a valley out of the start's neighbourhood.
constexpr double kStepScale = 0.6;
// A run numbered r >= 1 multiplies each local phase's first step by 2^(2u - 1), u drawn from its
// generator: BOBYQA's first interpolation points, and so every local trial, move with r even
// when the start (the best LT point at a small budget) is the same for every r; run 0 keeps the
// step itself.
constexpr double kStepSpread = 2.0;
// A local phase ends when its steps are below this share of the box, or change the value by less
// than this much: the budget left goes to other basins. The value test is in the objective's own
// units, as the gaps runs are judged by, so a phase runs alike on f and f + c; one relative to |f|
// ended phases early wherever the minimum lies far from 0.
constexpr double kLocalTolerance = 1e-8;
constexpr double kValueTolerance = 1e-9;

class PWithLocalPhase {
public:
    PWithLocalPhase(RunContext& context, int N, int IT, int LT)
        : context_(context), trace_(context.trace), N_(N), LT_(LT), trials_(std::max(IT, LT)),
          gate_(context, N, trials_, "NLopt", BayesObjective),
          selector_(N, trials_, PSelection::Pruned), basins_(context.trace, N),
          point_(static_cast<std::size_t>(N))
    {}

    void Run()
    {
        while (!gate_.Over()) {
            const int i = gate_.Made();
            if (i >= LT_ && LocalDue(i)) {
                const int start = basins_.Take(globalCount_);
                if (start >= 0) {
                    Refine(start);
                    continue;
                }
            }
            GlobalTrial(i);
        }
        gate_.Finish();
    }

    // One evaluation asked by the local phase; its start point's value is known already.
    bool Evaluate(const double* x, double& value)
    {
        if (std::memcmp(x, trace_.Points[start_], sizeof(double) * N_) == 0) {
            value = trace_.Values[start_];
            return true;
        }
        return Trial(x, value, false);
    }

    bool Over() const { return gate_.Over(); }

private:
    void GlobalTrial(int i)
    {
        BeginTrialArithmetic();
        if (i < LT_)
            LpTauPointInBox(context_.sequence, point_.data(), trace_.Lower.data(),
                            trace_.Upper.data(), N_, i);
        else
            selector_.Choose(context_.sequence, trace_, i, best_, point_.data());
        double value = 0.0;
        if (Trial(point_.data(), value, true))
            ++globalCount_;
    }

    bool Trial(const double* x, double& value, bool global)
    {
        const int t = gate_.Made();
        if (!gate_.Evaluate(x, value))
            return false;
        selector_.Add(trace_.Points[t], value);
        basins_.Add(t, global);
        best_ = std::min(best_, value);
        return true;
    }

    // BOBYQA needs 2N + 1 points of its own before its first step.
    bool LocalDue(int i) const
    {
        return globalCount_ >= kGlobalShare * i && trials_ - i >= 2 * N_ + 2;
    }

    void Refine(int start);

    RunContext& context_;
    SearchTrace& trace_;
    const int N_, LT_, trials_;
    LibraryTrials gate_;
    PSelector selector_;
    BasinStarts basins_;
    std::vector<double> point_;
    int globalCount_ = 0;
    int start_ = 0;
    double best_ = r1mach(2);
};

void PWithLocalPhase::Refine(int start)
{
    start_ = start;
    const int left = trials_ - gate_.Made();
    const NloptOptimizer opt = CreateNlopt(NLOPT_LN_BOBYQA, N_);
    NloptCallback<PWithLocalPhase> callback{this, opt.get()};
    SetNloptBounds(opt.get(), trace_.Lower.data(), trace_.Upper.data());
    CheckNlopt(opt.get(), nlopt_set_min_objective(opt.get(), callback.Evaluate, &callback));
    // The start's own evaluation is not a trial.
    CheckNlopt(opt.get(), nlopt_set_maxeval(opt.get(), left + 1));
    const double n = std::max(globalCount_, 2);
    double scale = kStepScale;
    if (RunNumberOf(context_) > 0)
        scale *= std::pow(kStepSpread, 2.0 * UniformRandom(context_.sequence) - 1.0);
    const double step = std::min(0.5, scale * std::pow(std::log(n) / n, 1.0 / N_));
    std::vector<double> dx(static_cast<std::size_t>(N_)), tolerance(dx.size());
    for (int k = 0; k < N_; ++k) {
        const double half = HalfWidth(trace_, k);
        dx[k] = 2.0 * step * half;
        tolerance[k] = 2.0 * kLocalTolerance * half;
    }
    CheckNlopt(opt.get(), nlopt_set_initial_step(opt.get(), dx.data()));
    CheckNlopt(opt.get(), nlopt_set_xtol_abs(opt.get(), tolerance.data()));
    CheckNlopt(opt.get(), nlopt_set_ftol_abs(opt.get(), kValueTolerance));
    std::vector<double> x(trace_.Points[start], trace_.Points[start] + N_);
    double minimum = 0.0;
    const nlopt_result result = nlopt_optimize(opt.get(), x.data(), &minimum);
    gate_.Finish();
    if (result < 0 && result != NLOPT_ROUNDOFF_LIMITED &&
        !(result == NLOPT_FORCED_STOP && gate_.Over()))
        FailNlopt(opt.get(), result);
}

}  // namespace

void CheckBayesPLSettings(int IT, int LT, int N, int leastN)
{
    CheckPAlgorithmSettings(Method::BayesPL, IT, LT, N, leastN);
}

void RunBayesPL(RunContext& context, int N, int IT, int LT)
{
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
    PWithLocalPhase(context, N, IT, LT).Run();
}

}  // namespace sodrava
