#include "methods/PSelection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "methods/PTrialTree.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

// Trials per step of the vectorised distance loop; a candidate is tested for pruning after each.
constexpr int kBlock = 8;
// Candidates per variable from the 51st trial on.
constexpr int kMostCandidates = 50;
// A candidate taken further meets at least about this many coordinates of trials, so that the
// heap's work does not outweigh the distances' when they are short.
constexpr int kLeastCoordinates = 160;
// Up to this many variables and from this many trials on, a k-d tree's bounds pass over enough
// trials to repay its cost; otherwise the vectorised loop over every trial is faster.
constexpr int kTreeVariables = 6;
constexpr int kTreeTrials = 4000;
// Selections between two sorts of the trials.
constexpr int kResort = 128;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

// Trials' coordinates by coordinate (coordinate j of the k-th trial at j * capacity + k), so
// that the distances of one candidate to kBlock trials are computed side by side. The trials
// that lately showed most candidates to lose come first, then the worst ones (the largest heights
// above the aspiration level), so that a loser meets few trials; the order is renewed from time
// to time, the latest trials wait at the end.
class PTrialColumns {
public:
    PTrialColumns(int N, int trials)
        : N_(N), capacity_((std::max(trials, 1) + kBlock - 1) / kBlock * kBlock),
          columns_(static_cast<std::size_t>(N) * capacity_, 0.0),
          values_(static_cast<std::size_t>(capacity_), 0.0),
          hits_(static_cast<std::size_t>(capacity_), 0.0),
          gaps_(static_cast<std::size_t>(capacity_), 1.0)
    {}

    int Count() const { return count_; }
    double Value(int k) const { return values_[k]; }
    const double* Column(int j) const
    {
        return columns_.data() + static_cast<std::size_t>(j) * capacity_;
    }

    void Add(const double* x, double value)
    {
        for (int j = 0; j < N_; ++j)
            columns_[static_cast<std::size_t>(j) * capacity_ + count_] = x[j];
        values_[count_] = value;
        hits_[count_++] = 0.0;
        if (count_ - sorted_ > std::max(kBlock, sorted_ / 8))
            Sort();
    }

    // Trial k showed a candidate to lose.
    void Hit(int k) { hits_[k] += 1.0; }
    // After each selection; older hits count half at each sort.
    void Settle()
    {
        if (++selections_ % kResort == 0)
            Sort();
    }

    // f_k - y for every trial, in the order of the columns.
    // Those of the trials added since the last call, or all when y or the order changed.
    const double* Gaps(double y)
    {
        if (!(y == gapsOf_))
            gapsDone_ = 0;
        for (int k = gapsDone_; k < count_; ++k)
            gaps_[k] = values_[k] - y;
        gapsOf_ = y;
        gapsDone_ = count_;
        return gaps_.data();
    }

private:
    void Sort()
    {
        order_.resize(static_cast<std::size_t>(count_));
        std::iota(order_.begin(), order_.end(), 0);
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
            return hits_[a] > hits_[b] || (hits_[a] == hits_[b] && values_[a] > values_[b]);
        });
        scratch_.resize(static_cast<std::size_t>(count_));
        const auto permute = [&](double* row) {
            for (int k = 0; k < count_; ++k)
                scratch_[k] = row[order_[k]];
            std::copy(scratch_.begin(), scratch_.end(), row);
        };
        for (int j = 0; j < N_; ++j)
            permute(columns_.data() + static_cast<std::size_t>(j) * capacity_);
        permute(values_.data());
        permute(hits_.data());
        for (int k = 0; k < count_; ++k)
            hits_[k] /= 2;
        sorted_ = count_;
        gapsDone_ = 0;
    }

    int N_;
    int capacity_;
    std::vector<double> columns_;
    std::vector<double> values_;
    std::vector<double> hits_;
    std::vector<double> gaps_;
    std::vector<int> order_;
    std::vector<double> scratch_;
    int count_ = 0;
    int sorted_ = 0;
    int selections_ = 0;
    double gapsOf_ = 0.0;
    int gapsDone_ = 0;
};

// A candidate's criterion is at most its bound; once it has met every trial, it equals it.
struct PCandidateBound {
    double bound;
    int candidate;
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

// Lowers r to the quotients of the trials from the `from`-th on, kBlock at a time, until r is at
// most `toBeat` after at least `least` trials or every trial is met; returns how far it got and
// leaves in `witness` the trial that last lowered r. Each quotient is computed as in
// CriterionOfAllPairs and a minimum does not depend on the order, so the minimum over all trials
// is the same bit for bit.
[[gnu::target_clones("avx2", "default")]] int
LowerCriterion(const double* x, const PTrialColumns& columns, const double* gaps, int N, int from,
               int least, double& r, double toBeat, int& witness)
{
    const int trials = columns.Count();
    int k0 = from;
    while (k0 < trials) {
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
        double q[kBlock];
#pragma GCC unroll 8
        for (int b = 0; b < kBlock; ++b)
            q[b] = s[b] / gaps[k0 + b];
        // The lanes past the last trial hold padding; they take no part.
        const int lanes = std::min(kBlock, trials - k0);
        for (int b = 0; b < lanes; ++b)
            if (q[b] < r) {
                r = q[b];
                witness = k0 + b;
            }
        k0 += lanes;
        if (r <= toBeat && k0 - from >= least)
            break;
    }
    return k0;
}

// The heap's order: the larger bound first, of equal ones the earlier candidate.
constexpr auto kBelow = [](const PCandidateBound& a, const PCandidateBound& b) {
    return a.bound < b.bound || (a.bound == b.bound && a.candidate > b.candidate);
};

// After the top's bound fell.
void SiftDown(std::vector<PCandidateBound>& heap)
{
    const std::size_t n = heap.size();
    const PCandidateBound top = heap.front();
    std::size_t i = 0;
    while (true) {
        std::size_t child = 2 * i + 1;
        if (child >= n)
            break;
        if (child + 1 < n && kBelow(heap[child], heap[child + 1]))
            ++child;
        if (!kBelow(top, heap[child]))
            break;
        heap[i] = heap[child];
        i = child;
    }
    heap[i] = top;
}

}  // namespace

PSelector::PSelector(int N, int trials, PSelection selection)
    : N_(N), selection_(selection),
      columns_(selection == PSelection::Pruned ? std::make_unique<PTrialColumns>(N, trials)
                                               : nullptr),
      tree_(selection == PSelection::Tree ? std::make_unique<PTrialTree>(N) : nullptr),
      candidates_(static_cast<std::size_t>(kMostCandidates) * N * N),
      seen_(static_cast<std::size_t>(kMostCandidates) * N)
{
    heap_.reserve(seen_.size());
}

PSelector::~PSelector() = default;

// The columns hold the trials until the tree takes them over; the straightforward selection
// reads them from the trace.
void PSelector::Add(const double* x, double value)
{
    if (tree_) {
        tree_->Add(x, value);
        return;
    }
    if (!columns_)
        return;
    columns_->Add(x, value);
    if (N_ > kTreeVariables || columns_->Count() != kTreeTrials)
        return;
    tree_ = std::make_unique<PTrialTree>(N_);
    std::vector<double> point(static_cast<std::size_t>(N_));
    for (int k = 0; k < columns_->Count(); ++k) {
        for (int j = 0; j < N_; ++j)
            point[j] = columns_->Column(j)[k];
        tree_->Add(point.data(), columns_->Value(k));
    }
    columns_.reset();
}

// All candidates are drawn first, as the generator gives them, and each meets a few trials.
// Then the candidate of the largest bound (the earliest of equal ones) meets more trials until
// its bound falls below the next one's; once it has met every trial, its bound is its criterion
// and no other can exceed it, nor equal it from an earlier place. So a loser meets only the
// trials that show it loses, and the winner alone meets them all.
// The criterion's own overflow (a box wider than the largest double) only orders candidates, so
// it is cleared.
void PSelector::Choose(SequenceData& sequence, const SearchTrace& trace, int i, double best,
                       double* point)
{
    const double* lower = trace.Lower.data();
    const double* upper = trace.Upper.data();
    const int m = N_ * std::min(kMostCandidates, std::max(10, i));
    const double margin = std::max(1e-6, std::fabs(best) * 1e-14);
    const double y = best - margin;
    double* candidates = candidates_.data();
    const auto candidate = [&](int j) { return candidates + static_cast<std::ptrdiff_t>(j) * N_; };
    for (int j = 0; j < m; ++j)
        RandomPointInBox(sequence, candidate(j), lower, upper, N_);
    // The flags stay raised, so one test after the draws covers each of them.
    RaiseFloatErrors();

    int winner = 0;
    if (selection_ == PSelection::Straightforward) {
        double chosen = -kInfinity;
        for (int j = 0; j < m; ++j) {
            const double c = CriterionOfAllPairs(candidate(j), trace, y, i, N_);
            if (j == 0 || c > chosen) {
                chosen = c;
                winner = j;
            }
        }
    } else {
        const double* gaps = tree_ ? nullptr : columns_->Gaps(y);
        const int trials = tree_ ? tree_->Count() : columns_->Count();
        const int least = kLeastCoordinates / N_;
        int witness = -1;
        heap_.clear();
        for (int j = 0; j < m; ++j) {
            double r = kInfinity;
            if (tree_) {
                tree_->LowerInLeaf(candidate(j), y, r);
                seen_[j] = 0;
            } else
                seen_[j] = LowerCriterion(candidate(j), *columns_, gaps, N_, 0, least, r, kInfinity,
                                          witness);
            heap_.push_back({r, j});
        }
        std::make_heap(heap_.begin(), heap_.end(), kBelow);
        while (true) {
            PCandidateBound& top = heap_.front();
            const int j = top.candidate;
            if (seen_[j] == trials || heap_.size() == 1) {
                winner = j;
                break;
            }
            // Below the next bound (or at it, for a later candidate) this one ranks below it; the
            // tree, which starts again at each call, must get there.
            const PCandidateBound& next =
                heap_.size() > 2 && kBelow(heap_[1], heap_[2]) ? heap_[2] : heap_[1];
            const double toBeat =
                j < next.candidate ? std::nextafter(next.bound, -kInfinity) : next.bound;
            if (tree_) {
                seen_[j] = tree_->Lower(candidate(j), y, top.bound, toBeat) ? trials : 0;
            } else {
                seen_[j] = LowerCriterion(candidate(j), *columns_, gaps, N_, seen_[j], least,
                                          top.bound, toBeat, witness);
                if (top.bound <= toBeat)
                    columns_->Hit(witness);
            }
            SiftDown(heap_);
        }
    }
    if (columns_)
        columns_->Settle();
    ClearFloatErrors();
    std::copy(candidate(winner), candidate(winner) + N_, point);
}

}  // namespace sodrava
