/*
 * Keeps trials in a binary tree of bounding boxes and searches it for the smallest ratio of
 * squared distance to height above y. Add takes a trial from the root to one leaf, widening the
 * boxes it passes, and Split turns an overfull leaf into an inner node with two children. Lower
 * uses Bound to order and discard nodes and scans the leaves that remain. A node is an index into
 * nodes_, and its box is the N_ numbers from index * N_ in lower_ and upper_, so NewNode must grow
 * all three vectors together.
 */
#include "methods/PTrialTree.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sodrava {

namespace {

constexpr std::size_t kLeaf = 16;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

int PTrialTree::NewNode()
{
    nodes_.push_back(Node{});
    nodes_.back().highest = -kInfinity;
    // The box starts inverted and the highest value at minus infinity, so the first Widen simply
    // takes over the trial's own coordinates and value.
    lower_.insert(lower_.end(), static_cast<std::size_t>(N_), kInfinity);
    upper_.insert(upper_.end(), static_cast<std::size_t>(N_), -kInfinity);
    return static_cast<int>(nodes_.size()) - 1;
}

void PTrialTree::Widen(int node, const double* x, double value)
{
    double* lower = lower_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    double* upper = upper_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    for (int j = 0; j < N_; ++j) {
        lower[j] = std::min(lower[j], x[j]);
        upper[j] = std::max(upper[j], x[j]);
    }
    nodes_[node].highest = std::max(nodes_[node].highest, value);
}

void PTrialTree::Add(const double* x, double value)
{
    if (nodes_.empty())
        NewNode();
    ++count_;
    int node = 0;
    while (true) {
        // Every box on the path must enclose the new trial; otherwise Bound could exceed its
        // quotient and a search would pass over the minimum.
        Widen(node, x, value);
        Node& n = nodes_[node];
        if (n.left < 0) {
            n.points.insert(n.points.end(), x, x + N_);
            n.values.push_back(value);
            // Split can reallocate nodes_, so n must not be used after it.
            if (n.values.size() > kLeaf)
                Split(node);
            return;
        }
        node = x[n.axis] < n.split ? n.left : n.right;
    }
}

// At the median of the widest side; a leaf of equal points stays one.
void PTrialTree::Split(int node)
{
    const double* lower = lower_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    const double* upper = upper_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    int axis = 0;
    double width = 0.0;
    // Halves are subtracted because the full width can overflow: from -1e308 to 1e308 it would be
    // infinite, while the halves give 1e308.
    for (int j = 0; j < N_; ++j)
        if (upper[j] / 2 - lower[j] / 2 > width) {
            width = upper[j] / 2 - lower[j] / 2;
            axis = j;
        }
    if (!(width > 0.0))
        return;
    const std::size_t count = nodes_[node].values.size();
    std::vector<double> coordinates(count);
    for (std::size_t k = 0; k < count; ++k)
        coordinates[k] = nodes_[node].points[k * N_ + axis];
    std::sort(coordinates.begin(), coordinates.end());
    // Both sides hold a trial: the split is above the smallest coordinate.
    double split = coordinates[count / 2];
    // With nine 0s and eight 1s the median, entry 8, is 0 and nothing lies below it; the next
    // larger value, 1, sends nine trials left and eight right. A larger one exists because the
    // width is positive.
    if (split == coordinates.front())
        split = *std::upper_bound(coordinates.begin(), coordinates.end(), split);

    const int left = NewNode();
    const int right = NewNode();
    // Taken only after both NewNode calls, which may reallocate the vectors; lower and upper above
    // may dangle from here on too.
    Node& n = nodes_[node];
    n.left = left;
    n.right = right;
    n.axis = axis;
    n.split = split;
    const std::vector<double> points = std::move(n.points);
    const std::vector<double> values = std::move(n.values);
    n.points.clear();
    n.values.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const double* p = points.data() + k * N_;
        const int side = p[axis] < split ? left : right;
        Widen(side, p, values[k]);
        nodes_[side].points.insert(nodes_[side].points.end(), p, p + N_);
        nodes_[side].values.push_back(values[k]);
    }
}

// Each coordinate's distance to the box is at most that to any trial in it, and rounding keeps
// the order, as do the square, the sum in coordinate order and the division by the largest height.
double PTrialTree::Bound(int node, const double* x, double y) const
{
    const double* lower = lower_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    const double* upper = upper_.data() + static_cast<std::ptrdiff_t>(node) * N_;
    double s = 0.0;
    for (int j = 0; j < N_; ++j) {
        const double d = x[j] < lower[j]   ? x[j] - lower[j]
                         : x[j] > upper[j] ? x[j] - upper[j]
                                           : 0.0;
        s += d * d;
    }
    // Needs y below the values of the node's trials. For the unit square, x = (3, 0.5), highest 5
    // and y = 1 this is 4 / 4 = 1, while a trial at (1, 0.5) with value 3 has 4 / 2 = 2.
    return s / (nodes_[node].highest - y);
}

void PTrialTree::LowerInLeaf(const Node& leaf, const double* x, double y, double& r) const
{
    const std::size_t count = leaf.values.size();
    for (std::size_t k = 0; k < count; ++k) {
        const double* p = leaf.points.data() + k * N_;
        double s = 0.0;
        for (int j = 0; j < N_; ++j) {
            const double d = x[j] - p[j];
            s += d * d;
        }
        const double q = s / (leaf.values[k] - y);
        r = q < r ? q : r;
    }
}

void PTrialTree::LowerInLeaf(const double* x, double y, double& r) const
{
    if (nodes_.empty())
        return;
    int node = 0;
    while (nodes_[node].left >= 0)
        node = x[nodes_[node].axis] < nodes_[node].split ? nodes_[node].left : nodes_[node].right;
    LowerInLeaf(nodes_[node], x, y, r);
}

bool PTrialTree::Lower(const double* x, double y, double& r, double toBeat) const
{
    if (nodes_.empty())
        return true;
    // Nearer children first; a bound no smaller than the minimum so far is passed over (a NaN
    // bound is not).
    std::vector<std::pair<double, int>>& stack = stack_;
    stack.clear();
    stack.emplace_back(Bound(0, x, y), 0);
    while (!stack.empty()) {
        const auto [bound, node] = stack.back();
        stack.pop_back();
        if (bound >= r)
            continue;
        const Node& n = nodes_[node];
        if (n.left < 0) {
            LowerInLeaf(n, x, y, r);
            // After this early end r is a quotient already low enough for the caller, not
            // necessarily the minimum.
            if (r <= toBeat)
                return false;
            continue;
        }
        std::pair<double, int> near{Bound(n.left, x, y), n.left},
            far{Bound(n.right, x, y), n.right};
        if (far.first < near.first)
            std::swap(near, far);
        // The farther child is pushed first so that the nearer is popped first; a small r found
        // early discards more nodes.
        if (!(far.first >= r))
            stack.push_back(far);
        if (!(near.first >= r))
            stack.push_back(near);
    }
    return true;
}

}  // namespace sodrava
