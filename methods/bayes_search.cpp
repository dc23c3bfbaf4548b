/*
 * Runs a Bayesian search: LP-tau points first, then points picked from random candidates by
 * BayesCriterion, which weighs a candidate's distance to the earlier trials against their values.
 * RunBayes sizes the trace and the candidate buffers, loads the sequence data and hands over to
 * BayesSearch, whose loops fill CurrentPoint and let MakeTrial evaluate and record it. One
 * candidate, the reserve, survives from each selection into the next, so trials depend on the
 * order in which random points are drawn. CheckBayesSettings holds the limits on the settings.
 */
#include "methods/bayes_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/Extended.h"
#include "numerics/LpTau.h"
#include "numerics/Messages.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

// min(a, b) gives a when a <= b, max(a, b) gives a when a >= b.
double Min(double a, double b) { return a <= b ? a : b; }

// Below these, no distance, squared distance or value difference of the general criterion can
// overflow, so skipping it (the fast path) cannot skip an overflow error either.
constexpr long double kSafeDiagonalSquared = 1e300L;
// Compared with the largest absolute value recorded so far, so one huge trial value switches the
// rest of the run to the general criterion.
constexpr double kSafeValue = 1e300;

class BayesSearch {
public:
    BayesSearch(RunContext& context, MainFields& fields, CriterionPath path)
        : context_(context),
          trace_(context.trace),
          view_(context.view),
          fields_(fields),
          objective_(context, BayesObjective),
          N_(fields.N)
    {
        long double diagonalSquared = 0.0L;
        for (int k = 0; k < N_; ++k) {
            const long double span = static_cast<long double>(trace_.Upper[k]) - trace_.Lower[k];
            diagonalSquared += span * span;
        }
        // With a CriterionScale of 0 the criterion starts at 0 and no squared distance is below 0,
        // so it is 0 for every candidate and need not be computed.
        fastAllowed_ = path == CriterionPath::Fast && fields.CriterionScale == 0.0 &&
                       diagonalSquared <= kSafeDiagonalSquared;
    }

    void Run()
    {
        MakeTrials();
        fields_.CurrentValue = best_;
        // CurrentPoint still holds the last trial made; the run must leave the best one there.
        CopyVector(fields_.CurrentPoint.data(), trace_.Points[bestIndex_], N_);
        view_.Isvesk_Min_Reiksme(trace_.Values.data(), trace_.IT, bestIndex_);
    }

private:
    // Ends early, after the trial under way, when the run is stopped.
    void MakeTrials()
    {
        const int IT = trace_.IT;
        const int LT = fields_.LT;
        for (int i = 0; i < LT; ++i) {
            BeginTrialArithmetic();
            LpTauPointInBox(context_.sequence, fields_.CurrentPoint.data(), trace_.Lower.data(), trace_.Upper.data(),
                            N_, i);
            MakeTrial(i);
            if (StopAfterTrial(context_))
                return;
        }
        for (int i = LT; i < IT; ++i) {
            BeginTrialArithmetic();
            SelectCandidate(i, best_);
            MakeTrial(i);
            if (StopAfterTrial(context_))
                return;
        }
    }

    void MakeTrial(int i)
    {
        double* point = fields_.CurrentPoint.data();
        fields_.CurrentValue = EndTrialArithmetic(objective_(point));
        const double value = fields_.CurrentValue;
        // No projection marker during a Bayes run.
        if (RecordTrial(context_, i, value, point, N_, trace_.IT, nullptr, nullptr, best_))
            bestIndex_ = i;
        largestValue_ = std::max(largestValue_, std::fabs(value));
    }

    void SelectCandidate(int i, double best)
    {
        const double* lower = trace_.Lower.data();
        const double* upper = trace_.Upper.data();
        double* current = fields_.CurrentPoint.data();
        double* reserve = fields_.ReserveCandidate;
        double* candidate = fields_.NewCandidate;

        // For N = 3 this gives 30 candidates at trial 4, 60 at trial 20 and 150 from trial 50 on.
        // The first selection spends one of them on the reserve, and enough remain for the loops
        // below to set the trial point.
        std::int64_t m = std::int64_t{N_} * std::min(50, std::max(10, i));
        if (!reserveReady_) {
            RandomPointInBox(context_.sequence, reserve, lower, upper, N_);
            --m;
            reserveReady_ = true;
        }

        if (fastAllowed_ && largestValue_ <= kSafeValue) {
            // Every criterion is 0: the reserve becomes the trial point and the first new
            // candidate the next reserve; the others are drawn, since they advance the generator.
            for (std::int64_t j = 0; j < m; ++j) {
                RandomPointInBox(context_.sequence, candidate, lower, upper, N_);
                if (j == 0) {
                    CopyVector(current, reserve, N_);
                    CopyVector(reserve, candidate, N_);
                }
            }
            return;
        }

        // Computed afresh because the trials and the best value have changed since the reserve was
        // kept.
        double reserveCriterion = BayesCriterion(trace_, fields_, reserve, i, best);
        double currentCriterion = 0.0;
        // Keeps the lowest criterion in current and the second lowest in reserve. From a reserve
        // of 3, candidates with 5, 1 and 2 give the pairs (3, 5), (1, 3) and (1, 2). On a tie the
        // point already held keeps its place, which is what the shortcut above reproduces when all
        // criteria are 0.
        for (std::int64_t j = 0; j < m; ++j) {
            RandomPointInBox(context_.sequence, candidate, lower, upper, N_);
            const double c = BayesCriterion(trace_, fields_, candidate, i, best);
            if (j == 0) {
                if (c >= reserveCriterion) {
                    CopyVector(current, reserve, N_);
                    currentCriterion = reserveCriterion;
                    CopyVector(reserve, candidate, N_);
                    reserveCriterion = c;
                } else {
                    CopyVector(current, candidate, N_);
                    currentCriterion = c;
                }
            } else if (c >= reserveCriterion) {
                continue;
            } else if (c >= currentCriterion) {
                CopyVector(reserve, candidate, N_);
                reserveCriterion = c;
            } else {
                CopyVector(reserve, current, N_);
                reserveCriterion = currentCriterion;
                CopyVector(current, candidate, N_);
                currentCriterion = c;
            }
        }
    }

    RunContext& context_;
    SearchTrace& trace_;
    ProgressView& view_;
    MainFields& fields_;
    const TrialObjective objective_;
    const int N_;
    bool fastAllowed_ = false;
    double largestValue_ = 0.0;

    // Only a value strictly below this start becomes the best; until then bestIndex_ stays 0.
    double best_ = r1mach(2);
    int bestIndex_ = 0;
    bool reserveReady_ = false;
};

}  // namespace

void CheckBayesSettings(int IT, int LT, int N, int leastN)
{
    constexpr Method bayes = Method::Bayes;
    CheckVariableCount(bayes, N, leastN);
    CheckBudgets(bayes, IT, LT);
    // Negative budgets are refused by now, so one cannot offset an oversized other in the sum.
    if (OverflowsPointStore(IT, LT))
        RefuseSetting(BudgetsSetting(IT, LT), bayes, Format(Tr("leidžiama IT + LT ne daugiau kaip %1"), kPointSlots - 1));
    CheckInitialLpTauTrials(bayes, LT, N, leastN);
}

double BayesCriterion(const SearchTrace& trace, const MainFields& fields, const double* x, int i,
                      double best)
{
    const double F = fields.CriterionScale;
    // Keeps y strictly below best, so that every height dv is positive. The relative part matters
    // for large values: at best = 1e12 it gives 0.01, whereas 1e-6 would be lost in rounding.
    const double margin = std::max<long double>(1e-6L, static_cast<double>(std::fabs(best) * 1e-14L));
    const double y = static_cast<long double>(best) - margin;
    // Before the first trial (LT = 0) there is no Values[0]; 1 keeps the quotient finite.
    const double firstGap = i > 0 ? static_cast<double>(static_cast<long double>(trace.Values[0]) - y)
                                  : 1.0;
    double r = Min(F, static_cast<double>(static_cast<long double>(F) / firstGap));
    for (int k = 0; k < i; ++k) {
        const double dist = VectorDistance(trace.Points[k], x, fields.N);
        const double d2 = static_cast<long double>(dist) * dist;
        const double dv = static_cast<long double>(trace.Values[k]) - y;
        const double scaled = static_cast<long double>(dv) * r;
        // Tests d2 / dv < r without dividing, and ignores trials whose squared distance is F or
        // more. With F = 10 and a first gap of 5, r starts at 2; a trial with dv = 3 and d2 = 4
        // passes, as 4 < 6, and lowers r to 4 / 3.
        if (d2 < Min(F, scaled))
            r = static_cast<long double>(d2) / dv;
    }
    return r;
}

void RunBayes(RunContext& context, MainFields& fields, CriterionPath path)
{
    SearchTrace& trace = context.trace;
    const std::size_t n = static_cast<std::size_t>(fields.N);
    const int slots = trace.IT + fields.LT;

    fields.CurrentPoint.assign(n, 0.0);
    trace.Points.Allocate(slots, fields.N);
    trace.Values.assign(static_cast<std::size_t>(slots), 0.0);
    trace.StartTrials();
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));

    try {
        // One block holds both candidates, the reserve in the first n numbers and the new one in
        // the rest; resizing it would invalidate both pointers.
        fields.CandidateBlock.assign(2 * n, 0.0);
        fields.ReserveCandidate = fields.CandidateBlock.data();
        fields.NewCandidate = fields.CandidateBlock.data() + n;
        BayesSearch(context, fields, path).Run();
    } catch (const std::bad_alloc&) {
        // Running out of memory inside the try is reported here and RunBayes then returns
        // normally; other exceptions, such as a FloatError from a trial, pass to the caller.
        ShowMessage(context.messages, {Tr("Nepavyko isskirti atminties"), Tr("KLAIDA"),
                                       MessageButtons::YesNoCancel, MessageIcon::None});
    }
    context.view.ComboBox1Change();
}

}  // namespace sodrava
