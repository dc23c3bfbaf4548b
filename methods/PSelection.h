#pragma once
#include <memory>
#include <vector>

#include "app/SearchTrace.h"
#include "numerics/SequenceData.h"

namespace sodrava {

struct PCandidateBound;
class PTrialColumns;
class PTrialTree;

// How the P-algorithm finds the candidate with the largest criterion. All choose the same
// candidate bit for bit. Pruned takes the candidates further by turns, the most promising first,
// and gives a candidate up once a trial shows it cannot win; for a few variables and many trials
// a k-d tree passes over the trials that cannot matter. Tree uses the tree from the first trial
// on; Straightforward evaluates every candidate-trial pair (the reference that tests and
// benchmarks compare with).
enum class PSelection { Pruned, Tree, Straightforward };

// The P-algorithm's choice of a trial: among N * min(50, max(10, i)) random points of the box,
// the one whose smallest squared distance to a trial, divided by that trial's height above an
// aspiration level just below the best value, is largest (the earliest of equal ones).
class PSelector {
public:
    // For at most `trials` trials of N variables.
    PSelector(int N, int trials, PSelection selection);
    ~PSelector();
    PSelector(const PSelector&) = delete;
    PSelector& operator=(const PSelector&) = delete;

    // Each trial of the run, in the order made.
    void Add(const double* x, double value);

    // Draws the candidates of trial i from `sequence` (the trials made are the first i of
    // `trace`, all added) and leaves the winner in `point`.
    void Choose(SequenceData& sequence, const SearchTrace& trace, int i, double best,
                double* point);

private:
    const int N_;
    const PSelection selection_;
    std::unique_ptr<PTrialColumns> columns_;
    std::unique_ptr<PTrialTree> tree_;
    std::vector<double> candidates_;
    std::vector<PCandidateBound> heap_;
    std::vector<int> seen_;
};

}  // namespace sodrava
