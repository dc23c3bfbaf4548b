/*
 * Minimises along one coordinate while the others stay fixed. LineSearch builds a LineState and
 * hands it to Start, which evaluates the grid, sets the model's scale and level and adds the entry
 * point. MainLoop then splits the interval most likely to reach below the level, tests for
 * stopping, and either refines a matched valley by parabolas or closes short intervals near the
 * new trial. Both work on the same slot arrays, so points, marks and candidates must shift
 * together.
 */
#include "methods/ExkorLineSearch.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "methods/TrialArithmetic.h"
#include "methods/ExkorLineState.h"
#include "methods/ExkorModel.h"
#include "methods/ExkorRefinement.h"
#include "numerics/Errors.h"
#include "numerics/Extended.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

constexpr int kAbort = -1;

void SetCandidate(LineState& line, int j)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    const IntervalChoice choice = IntervalCandidate(X[j], X[j + 1], Y[j], Y[j + 1], line.s, line.c);
    line.arrays.IntervalCand[j] = choice.candidate;
    line.arrays.IntervalMark[j] = choice.mark;
}

}  // namespace

// Closes a short interval whose right neighbour is closed when the function falls towards it.
void CloseFromRight(LineState& line, int b)
{
    const auto& X = line.arrays.TrialX;
    const auto& Y = line.arrays.TrialY;
    auto& marks = line.arrays.IntervalMark;
    if (marks[b + 1] > 0.0 && Y[b] > Y[b + 1] && static_cast<ext>(X[b + 1]) - X[b] < line.delta)
        marks[b] = 1.0;
}

// A short interval next to a closed one is closed when the function rises away from it.
void ApplyClosingRules(LineState& line, int j)
{
    const auto& X = line.arrays.TrialX;
    const auto& Y = line.arrays.TrialY;
    auto& marks = line.arrays.IntervalMark;
    // Interval j goes first, so closing it can close j+1 in the same pass through marks[b - 1].
    for (int b = j; b <= j + 1; ++b) {
        if (static_cast<ext>(X[b + 1]) - X[b] < line.delta && marks[b - 1] > 0.0 && Y[b] < Y[b + 1])
            marks[b] = 1.0;
        else
            SetCandidate(line, b);
    }
    // Right before left, so that a closure of j+1 can carry on to j.
    CloseFromRight(line, j + 1);
    CloseFromRight(line, j);
}

// Three guards with equal values satisfy the non-strict comparisons in FindWindow, so a minimum at
// an end point can match too: with the centre in slot 3, the left half needs just Y[3] < Y[4].
void SetGuards(LineState& line)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    const int m = line.m;
    const double left = ExtendBeyond(X[3], X[4]);
    const double right = ExtendBeyond(X[m + 2], X[m + 1]);
    for (int g = 0; g < 3; ++g) {
        X[g] = left;
        Y[g] = Y[4];
        X[m + 3 + g] = right;
        Y[m + 3 + g] = Y[m + 1];
    }
}

int FindWindow(const LineState& line, int j)
{
    const auto& X = line.arrays.TrialX;
    const auto& Y = line.arrays.TrialY;
    // Every window tried contains slot j+1 and ends no later than guard slot m+5. For j = 10 and m
    // of at least 12, t runs from 5 to 11.
    const int last = std::min(line.m, j + 2) - 1;
    for (int t = std::max(0, j - 5); t <= last; ++t) {
        if (Y[t] >= Y[t + 1] && Y[t + 1] >= Y[t + 2] && Y[t + 2] > Y[t + 3] &&
            Y[t + 3] < Y[t + 4] && Y[t + 4] <= Y[t + 5] && Y[t + 5] <= Y[t + 6] &&
            static_cast<ext>(X[t + 6]) - X[t] <= 0.2L * line.L)
            return t;
    }
    return -1;
}

void InsertEntryPoint(LineState& line, double x0, double fEntry)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    const int m = line.m;
    int j = 3;
    while (j <= m + 1 && !(x0 <= X[j + 1]))
        ++j;
    if (j > m + 1)
        return;
    // With L = 10 the margin is 0.01: an entry point no farther than that from a grid point, or
    // outside the grid, is not inserted, which keeps near-zero widths out of the model's
    // divisions.
    const ext margin = 0.001L * line.L;
    if (!(X[j] + margin < x0 && x0 < X[j + 1] - margin))
        return;
    for (int q = m + 2; q >= j + 1; --q) {
        X[q + 1] = X[q];
        Y[q + 1] = Y[q];
    }
    X[j + 1] = x0;
    Y[j + 1] = fEntry;
    line.m = m + 1;
}

namespace {

// The grid and the model it sets up; a result when the line search ends there.
std::optional<int> Start(LineState& line, double lower, double upper, int LT)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    const ExkorLimits& limits = line.state.limits;

    // The grid overwrites W[i], so the entry abscissa is kept apart.
    const double x0 = line.W[line.i];
    // Set before the first check, so that an early return puts the entry abscissa back into W[i].
    line.xBest = x0;
    // The record is taken as the value at x0, so the caller must enter with W at the record's
    // point. It is saved here because the grid may lower the record.
    const double fEntry = line.best;

    line.L = static_cast<double>(static_cast<ext>(upper) - lower);
    RaiseFloatErrors();
    if (line.L < limits.WidthMin || line.L > limits.WidthMax) {
        ShowLineSearchMessage(line.messages, "WARNING: bounds are too small or too large");
        return 0;
    }

    // All LT grid points are evaluated, whatever the budget.
    const double h = static_cast<double>(static_cast<ext>(line.L) / (LT - 1));
    line.delta = static_cast<double>(0.04L * line.L);
    double x = lower;
    for (int j = 3; j <= LT + 2; ++j) {
        X[j] = x;
        double v = 0.0;
        const TrialOutcome outcome = line.EvaluateTrial(x, TrialPhase::Grid, v);
        if (outcome == TrialOutcome::TooLarge)
            return kAbort;
        Y[j] = v;
        if (outcome == TrialOutcome::Stopped)
            return kLineSearchStopped;
        x = static_cast<double>(static_cast<ext>(x) + h);
    }
    line.m = LT;

    line.s = static_cast<double>(20.0L * EstimateScale(&X[3], &Y[3], LT));
    RaiseFloatErrors();
    if (line.s < limits.ScaleMin || line.s > limits.ScaleMax) {
        ShowLineSearchMessage(line.messages,
                              "WARNING: variation of function is too small or too large");
        return 0;
    }

    int highest = 0;
    IndexOfMax(&Y[3], LT, highest);
    line.fmax = Y[3 + highest];
    line.c = AspirationLevel(line.best, line.fmax);
    line.refinements = 0;
    // With L = 25 and s = 2 the cap is 0.2: an epsF of 0.5 is lowered to 0.2, one of 0.1 stays.
    const ext epsCap = 0.1L * line.s * std::sqrt(0.04L * line.L);
    if (epsCap < line.epsF)
        line.epsF = static_cast<double>(epsCap);

    // Marks above nmax+6 keep what an earlier line search left there.
    InsertEntryPoint(line, x0, fEntry);
    FillVector(line.arrays.IntervalMark.data(), line.nmax + 6, 0.0);
    return std::nullopt;
}

int MainLoop(LineState& line)
{
    auto& X = line.arrays.TrialX;
    auto& Y = line.arrays.TrialY;
    auto& cands = line.arrays.IntervalCand;
    auto& marks = line.arrays.IntervalMark;

    for (;;) {
        // Open intervals are recomputed on each pass, because the level c or the scale s may have
        // moved; closed ones keep their mark of 1.0.
        for (int j = 3; j <= line.m + 1; ++j) {
            if (marks[j] <= 0.0)
                SetCandidate(line, j);
        }

        // The most negative mark among intervals m+1 down to 4, the highest among equals: the
        // leftmost interval is never split while there are three or more points.
        int r = 0;
        IndexOfMin(&marks[3], line.m - 1, r);
        const int j = r + 3;

        // Both halves keep the chosen interval's entries until they are recomputed.
        for (int q = line.m + 2; q >= j + 1; --q) {
            X[q + 1] = X[q];
            Y[q + 1] = Y[q];
        }
        for (int q = line.m + 1; q >= j; --q) {
            cands[q + 1] = cands[q];
            marks[q + 1] = marks[q];
        }
        const double xNew = cands[j];
        X[j + 1] = xNew;
        ++line.m;
        double v = 0.0;
        const TrialOutcome outcome = line.EvaluateTrial(xNew, TrialPhase::Main, v);
        if (outcome == TrialOutcome::TooLarge)
            return kAbort;
        Y[j + 1] = v;
        // LocalRefinement writes these into the centre slot if it makes no trial of its own.
        line.xLast = xNew;
        line.vLast = v;
        if (outcome == TrialOutcome::Stopped)
            return kLineSearchStopped;
        bool changed = outcome == TrialOutcome::Improved;

        // The first main trial is made before the budget is tested.
        if (line.k >= line.nmax)
            return 0;

        line.fmax = std::max(line.fmax, v);
        // Just the sign of a mark counts here, so the marks copied to both halves serve before
        // they are recomputed.
        const double p0 = NoBetterProbability(Y.data(), marks.data(), line.m, line.best, line.epsF,
                                              line.state.limits.ExpFloor);
        line.c = AspirationLevel(line.best, line.fmax);
        RaiseFloatErrors();
        if (p0 >= 0.95L)
            return 0;

        // The scale is refreshed until the first refinement.
        if (line.m % 5 == 0 && line.refinements == 0) {
            line.s = static_cast<double>(20.0L * EstimateScale(&X[3], &Y[3], line.m));
            changed = true;
        }

        // The shift and the larger m have made the old guards stale, and FindWindow reads them.
        SetGuards(line);
        const int t = FindWindow(line, j);
        if (t >= 0) {
            // The six intervals between the window's seven points are closed, so the refined
            // valley no longer enters the stopping probability.
            FillVector(&marks[t], 6, 1.0);
            ++line.refinements;
            switch (LocalRefinement(line, t + 3)) {
            case RefinementEnd::BudgetUsed:
                return 0;
            case RefinementEnd::TooLarge:
                return kAbort;
            case RefinementEnd::Stopped:
                return kLineSearchStopped;
            case RefinementEnd::Finished:
                break;
            }
            continue;
        }

        // After a new record or scale the closing rules are skipped; the next pass recomputes the
        // open intervals.
        if (!changed)
            ApplyClosingRules(line, j);
    }
}

}  // namespace

// Trials overwrite W[i], so the best abscissa is written back at the end for each return code. The
// arrays hold 106 slots and the guards reach m+5; since m is at most nmax when they are set, nmax
// must not exceed 100.
int LineSearch(TExkoras& state, RunContext& context, double& best, int nmax, double lower,
               double upper, int LT, double epsF, double epsX, int i, double* W, int N,
               ExkorWorkArrays& arrays, int& count)
{
    BeginTrialArithmetic();  // whatever the front end left behind between line searches
    const TrialObjective objective(context, ExkorObjective);
    // The first twelve members are filled by position, so this list must follow the field order of
    // LineState.
    LineState line{state, context.trace, context.view, objective, arrays, best, W, N,
                   i,     nmax,          epsF,         epsX};
    line.stop = context.stop;
    line.messages = context.messages;
    const std::optional<int> ended = Start(line, lower, upper, LT);
    const int result = ended ? *ended : MainLoop(line);
    count = line.k;
    W[i] = line.xBest;
    return result;
}

}  // namespace sodrava
