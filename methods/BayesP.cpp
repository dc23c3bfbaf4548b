#include "methods/BayesP.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/LpTau.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

// Trials per step of the vectorised distance loop; a candidate is tested for pruning after each.
constexpr int kBlock = 8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The trials' coordinates by coordinate (coordinate j of the k-th trial at j * capacity + k), so
// that the distances of one candidate to kBlock trials are computed side by side. The trials are
// kept from the highest value down: the worst trials, with the largest heights above the
// aspiration level, prune most candidates, so they come first.
class TrialColumns {
public:
    TrialColumns(int N, int trials)
        : N_(N), capacity_((std::max(trials, 1) + kBlock - 1) / kBlock * kBlock),
          columns_(static_cast<std::size_t>(N) * capacity_, 0.0),
          gaps_(static_cast<std::size_t>(capacity_), 1.0)
    {
    }

    void Add(const double* x, double value)
    {
        const auto place = std::upper_bound(values_.begin(), values_.end(), value,
                                            [](double a, double b) { return a > b; });
        const auto k = place - values_.begin();
        values_.insert(place, value);
        for (int j = 0; j < N_; ++j) {
            double* column = columns_.data() + static_cast<std::size_t>(j) * capacity_;
            std::copy_backward(column + k, column + count_, column + count_ + 1);
            column[k] = x[j];
        }
        ++count_;
    }

    int Count() const { return count_; }
    const double* Column(int j) const { return columns_.data() + static_cast<std::size_t>(j) * capacity_; }

    // f_k - y for every trial, in the order of the columns.
    const double* Gaps(double y)
    {
        for (int k = 0; k < count_; ++k)
            gaps_[k] = values_[k] - y;
        return gaps_.data();
    }

private:
    int N_;
    int capacity_;
    std::vector<double> columns_;
    std::vector<double> gaps_;
    std::vector<double> values_;
    int count_ = 0;
};

// min over trials k of |x - x_k|^2 / (f_k - y), every pair in trial order; a NaN quotient
// (infinity over infinity in a box wider than the largest double) never replaces the minimum.
double CriterionOfAllPairs(const double* x, const SearchTrace& trace, double y, int trials, int N)
{
    double r = kInfinity;
    for (int k = 0; k < trials; ++k) {
        const double* p = trace.Points[k];
        double s = 0.0;
        for (int j = 0; j < N; ++j) {
            const double d = x[j] - p[j];
            s += d * d;
        }
        const double q = s / (trace.Values[k] - y);
        if (q < r)
            r = q;
    }
    return r;
}

// The same minimum, kBlock trials at a time, given up as soon as it is at most `toBeat`: it can
// then only end at most there, and the earlier candidate wins a tie. Returns -infinity then.
[[gnu::target_clones("avx2", "default")]]
double PrunedCriterion(const double* x, const TrialColumns& columns, const double* gaps, int N,
                       double toBeat)
{
    const int trials = columns.Count();
    double r = kInfinity;
    for (int k0 = 0; k0 < trials; k0 += kBlock) {
        double s[kBlock] = {};
        for (int j = 0; j < N; ++j) {
            const double xj = x[j];
            const double* column = columns.Column(j) + k0;
#pragma GCC unroll 8
            for (int b = 0; b < kBlock; ++b) {
                const double d = xj - column[b];
                s[b] += d * d;
            }
        }
        // The lanes past the last trial hold padding; they take no part.
        const int lanes = std::min(kBlock, trials - k0);
        for (int b = 0; b < lanes; ++b) {
            const double q = s[b] / gaps[k0 + b];
            r = q < r ? q : r;
        }
        if (r <= toBeat)
            return -kInfinity;
    }
    return r;
}

class PAlgorithm {
public:
    PAlgorithm(RunContext& context, int N, int IT, int LT, PSelection selection)
        : context_(context), trace_(context.trace), objective_(context, BayesObjective),
          N_(N), LT_(LT), trials_(std::max(IT, LT)), selection_(selection),
          columns_(N, trials_), point_(static_cast<std::size_t>(N)),
          candidate_(static_cast<std::size_t>(N))
    {
    }
    // A failed run leaves no empty slot for the projection (a stopped one is released at its stop).
    ~PAlgorithm() { trace_.Points.Release(trace_.TrialCount); }
    PAlgorithm(const PAlgorithm&) = delete;
    PAlgorithm& operator=(const PAlgorithm&) = delete;

    void Run()
    {
        const double* lower = trace_.Lower.data();
        const double* upper = trace_.Upper.data();
        for (int i = 0; i < trials_; ++i) {
            BeginTrialArithmetic();
            if (i < LT_)
                LpTauPointInBox(context_.sequence, point_.data(), lower, upper, N_, i);
            else
                DrawCandidates(i);
            MakeTrial(i);
            if (StopAfterTrial(context_))
                break;
        }
    }

private:
    // Draws the candidates of trial i and leaves the winner in point_. The criterion's own
    // overflow (a box wider than the largest double) only orders candidates, so it is cleared.
    void DrawCandidates(int i)
    {
        const double* lower = trace_.Lower.data();
        const double* upper = trace_.Upper.data();
        const std::int64_t m = std::int64_t{N_} * std::min(50, std::max(10, i));
        const double margin = std::max(1e-6, std::fabs(best_) * 1e-14);
        const double y = best_ - margin;
        const double* gaps = columns_.Gaps(y);

        double chosen = -kInfinity;
        for (std::int64_t j = 0; j < m; ++j) {
            RandomPointInBox(context_.sequence, candidate_.data(), lower, upper, N_);
            RaiseFloatErrors();
            const double c =
                selection_ == PSelection::Straightforward
                    ? CriterionOfAllPairs(candidate_.data(), trace_, y, i, N_)
                    : PrunedCriterion(candidate_.data(), columns_, gaps, N_, chosen);
            ClearFloatErrors();
            if (j == 0 || c > chosen) {
                chosen = c;
                std::copy(candidate_.begin(), candidate_.end(), point_.begin());
            }
        }
    }

    void MakeTrial(int i)
    {
        const double value = EndTrialArithmetic(objective_(point_.data()));
        RecordTrial(context_, i, value, point_.data(), N_, trials_, trace_.Lower.data(),
                    trace_.Upper.data(), best_);
        columns_.Add(point_.data(), value);
    }

    RunContext& context_;
    SearchTrace& trace_;
    const TrialObjective objective_;
    const int N_, LT_, trials_;
    const PSelection selection_;
    TrialColumns columns_;
    std::vector<double> point_;
    std::vector<double> candidate_;
    double best_ = r1mach(2);
};

}  // namespace

void CheckBayesPSettings(int IT, int LT, int N)
{
    constexpr Method method = Method::BayesP;
    CheckVariableCount(method, N);
    CheckBudgets(method, IT, LT);
    if (std::max(IT, LT) > kPointSlots - 1)
        RefuseSetting(BudgetsSetting(IT, LT), method,
                      "leidžiama didesnis iš jų ne daugiau kaip 15000");
    CheckInitialLpTauTrials(method, LT, N);
}

void RunBayesP(RunContext& context, int N, int IT, int LT, PSelection selection)
{
    SearchTrace& trace = context.trace;
    const int trials = std::max(IT, LT);
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
    trace.Points.Allocate(trials - 1, N);
    trace.Values.assign(static_cast<std::size_t>(trials), 0.0);
    trace.StartTrials();
    PAlgorithm(context, N, IT, LT, selection).Run();
}

}  // namespace sodrava
