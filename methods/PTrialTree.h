#pragma once
#include <utility>
#include <vector>

namespace sodrava {

// The trials of a P-algorithm run in a k-d tree, for the smallest of |x - x_k|^2 / (f_k - y)
// over all trials k without visiting every trial: a node whose lower bound is no smaller than
// the minimum so far cannot lower it. The bound is computed with the operations of the quotient
// itself, in the same order, so it never exceeds the quotient of any of its trials as computed;
// the minimum is therefore the one of every pair, bit for bit.
class PTrialTree {
public:
    explicit PTrialTree(int N) : N_(N) {}

    // A trial goes down to its leaf, widening the boxes on its way; a full leaf is split.
    void Add(const double* x, double value);
    int Count() const { return count_; }

    // Lowers r to the quotients of the trials until it is at most `toBeat` or no trial can lower
    // it further; returns whether the latter (r is then the minimum over all trials). A NaN
    // quotient (infinity over infinity) never replaces the minimum.
    bool Lower(const double* x, double y, double& r, double toBeat) const;

    // Lowers r to the quotients of the trials in x's leaf only.
    void LowerInLeaf(const double* x, double y, double& r) const;

private:
    struct Node {
        int left = -1, right = -1;  // -1 for a leaf
        int axis = 0;               // x[axis] < split goes left
        double split = 0.0;
        double highest;                      // the largest value of its trials
        std::vector<double> points, values;  // a leaf's trials
    };

    int NewNode();
    void Widen(int node, const double* x, double value);
    void Split(int node);
    double Bound(int node, const double* x, double y) const;
    void LowerInLeaf(const Node& leaf, const double* x, double y, double& r) const;

    const int N_;
    std::vector<Node> nodes_;
    std::vector<double> lower_, upper_;  // each node's bounding box
    int count_ = 0;
    mutable std::vector<std::pair<double, int>> stack_;
};

}  // namespace sodrava
