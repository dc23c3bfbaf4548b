#include "methods/PSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "methods/PTrialTree.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

// Trials per step of the vectorised distance loop; a candidate is tested for pruning after each.
constexpr int kBlock = 8;
// Up to this many variables and from this many trials on, a k-d tree's bounds pass over enough
// trials to repay its cost; otherwise the vectorised loop over every trial is faster.
constexpr int kTreeVariables = 6;
constexpr int kTreeTrials = 4000;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// The trials' coordinates by coordinate (coordinate j of the k-th trial at j * capacity + k), so
// that the distances of one candidate to kBlock trials are computed side by side. The trials are
// kept from the highest value down: the worst trials, with the largest heights above the
// aspiration level, prune most candidates, so they come first.
class PTrialColumns {
public:
    PTrialColumns(int N, int trials)
        : N_(N), capacity_((std::max(trials, 1) + kBlock - 1) / kBlock * kBlock),
          columns_(static_cast<std::size_t>(N) * capacity_, 0.0),
          gaps_(static_cast<std::size_t>(capacity_), 1.0)
    {}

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
    double Value(int k) const { return values_[k]; }
    const double* Column(int j) const
    {
        return columns_.data() + static_cast<std::size_t>(j) * capacity_;
    }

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

namespace {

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
[[gnu::target_clones("avx2", "default")]] double PrunedCriterion(const double* x,
                                                                 const PTrialColumns& columns,
                                                                 const double* gaps, int N,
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

}  // namespace

PSelector::PSelector(int N, int trials, PSelection selection)
    : N_(N), selection_(selection),
      columns_(selection == PSelection::Tree ? nullptr
                                             : std::make_unique<PTrialColumns>(N, trials)),
      tree_(selection == PSelection::Tree ? std::make_unique<PTrialTree>(N) : nullptr),
      candidate_(std::make_unique<double[]>(static_cast<std::size_t>(N)))
{}

PSelector::~PSelector() = default;

void PSelector::Add(const double* x, double value)
{
    if (tree_) {
        tree_->Add(x, value);
        return;
    }
    columns_->Add(x, value);
    if (N_ > kTreeVariables || columns_->Count() < kTreeTrials)
        return;
    tree_ = std::make_unique<PTrialTree>(N_);
    for (int k = 0; k < columns_->Count(); ++k) {
        for (int j = 0; j < N_; ++j)
            candidate_[j] = columns_->Column(j)[k];
        tree_->Add(candidate_.get(), columns_->Value(k));
    }
    columns_.reset();
}

// The criterion's own overflow (a box wider than the largest double) only orders candidates, so
// it is cleared.
void PSelector::Choose(SequenceData& sequence, const SearchTrace& trace, int i, double best,
                       double* point)
{
    const double* lower = trace.Lower.data();
    const double* upper = trace.Upper.data();
    const std::int64_t m = std::int64_t{N_} * std::min(50, std::max(10, i));
    const double margin = std::max(1e-6, std::fabs(best) * 1e-14);
    const double y = best - margin;
    const double* gaps = columns_ ? columns_->Gaps(y) : nullptr;
    double* candidate = candidate_.get();

    double chosen = -kInfinity;
    for (std::int64_t j = 0; j < m; ++j) {
        RandomPointInBox(sequence, candidate, lower, upper, N_);
        RaiseFloatErrors();
        const double c = selection_ == PSelection::Straightforward
                             ? CriterionOfAllPairs(candidate, trace, y, i, N_)
                         : tree_ ? tree_->Criterion(candidate, y, chosen)
                                 : PrunedCriterion(candidate, *columns_, gaps, N_, chosen);
        ClearFloatErrors();
        if (j == 0 || c > chosen) {
            chosen = c;
            std::copy(candidate, candidate + N_, point);
        }
    }
}

}  // namespace sodrava
