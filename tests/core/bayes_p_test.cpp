// The P-algorithm: its criterion and choice of candidate, the pruned selection (a k-d tree for a
// few variables, a loop over the trials beyond) against the straightforward one, its trial counts
// and what it finds.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "methods/Mig1.h"
#include "methods/BayesP.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

// Reads three coordinates whatever N is, so further ones leave the value unchanged. Its least
// value, -10, is reached for one where the product is -pi/2.
double SinProduct(const double* x) { return 10.0 * std::sin(x[0] * x[1] * x[2]); }
// For N = 2, where SinProduct would read a third coordinate past the end of the point.
double SinProduct2(const double* x) { return 10.0 * std::sin(3.0 * x[0] * x[1]); }
// Squared distance to (0.2, 0.3, 0.4), so the least value is 0; coordinates after the third are
// ignored.
double Bowl(const double* x)
{
    double s = 0.0;
    for (int k = 0; k < 3; ++k)
        s += (x[k] - 0.1 * (k + 2)) * (x[k] - 0.1 * (k + 2));
    return s;
}
double Flat(const double*) { return 2.5; }
// On the unit box the values run from 2e300 to 3e300, where subtracting 1e-6 changes nothing: the
// aspiration level needs a margin relative to the best value.
double Huge(const double* x) { return 1e300 * (x[0] + 2.0); }
// Turns the signs of three coordinates into an integer from 0 to 7, e.g. (1, -1, 1) gives 5, so
// the value stays finite over a box whose width, 2e308, exceeds the largest double.
double Quadrant(const double* x) { return (x[0] > 0.0) + 2.0 * (x[1] > 0.0) + 4.0 * (x[2] > 0.0); }

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

struct SameTrialsCase {
    const char* name;
    int IT, LT;
    double lower, upper;
    int N;
    Objective objective;
};

void PrintTo(const SameTrialsCase& c, std::ostream* out) { *out << c.name; }

const SameTrialsCase kSameTrials[] = {
    {"sin_product", 400, 10, -1.5, 1.5, 3, SinProduct},
    {"bowl_no_initial_trials", 250, 0, 0.0, 1.0, 5, Bowl},
    {"flat_equal_heights", 200, 3, 0.0, 1.0, 3, Flat},
    {"huge_values", 150, 2, 0.0, 1.0, 4, Huge},
    {"box_wider_than_a_double", 120, 4, -1e308, 1e308, 3, Quadrant},
    // The loop gives way to the tree after 1000 trials; past six variables it never does.
    {"sin_product_two_variables_past_the_switch", 4100, 10, -1.5, 1.5, 2, SinProduct2},
    {"sin_product_six_variables", 300, 10, -1.5, 1.5, 6, SinProduct},
    {"sin_product_seven_variables", 300, 10, -1.5, 1.5, 7, SinProduct},
    {"bowl_twelve_variables", 200, 0, 0.0, 1.0, 12, Bowl},
    {"sin_product_twenty_variables", 160, 10, -1.5, 1.5, 20, SinProduct},
    // Each coordinate takes one of five doubles, so candidates coincide and criteria tie: the
    // earliest of the largest must win whatever order the candidates are examined in.
    {"ties_in_a_box_four_doubles_wide", 150, 4, 1.0, 1.0 + 4 * kEpsilon, 3, SinProduct},
    {"ties_two_variables_flat", 120, 0, 1.0, 1.0 + 8 * kEpsilon, 2, Flat},
};

class BayesPSameTrials : public ::testing::TestWithParam<SameTrialsCase> {};

TEST_P(BayesPSameTrials, PrunedTreeAndStraightforwardSelectionsMakeTheSameTrialsBitForBit)
{
    const SameTrialsCase& c = GetParam();
    auto run = [&](PSelection selection) {
        auto recorded = std::make_unique<RecordedRun>(
            c.IT, c.LT, std::vector<double>(c.N, c.lower), std::vector<double>(c.N, c.upper),
            c.objective);
        RunBayesP(recorded->context, c.N, c.IT, c.LT, selection);
        return recorded;
    };
    const auto straightforward = run(PSelection::Straightforward);
    ASSERT_EQ(straightforward->trace.TrialCount, std::max(c.IT, c.LT));
    for (const PSelection selection : {PSelection::Pruned, PSelection::Tree}) {
        const auto pruned = run(selection);
        ASSERT_EQ(pruned->trace.TrialCount, straightforward->trace.TrialCount);
        for (int t = 0; t < pruned->trace.TrialCount; ++t) {
            // Stops at the first differing trial: the later choices depend on the trials before
            // them, so further differences would add nothing.
            ASSERT_EQ(pruned->Point(t), straightforward->Point(t)) << "trial " << t;
            ASSERT_EQ(pruned->trace.Values[t], straightforward->trace.Values[t]) << "trial " << t;
        }
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BayesPSameTrials, ::testing::ValuesIn(kSameTrials),
                         [](const auto& info) { return std::string(info.param.name); });

// The criterion written out as defined, for the test's own selection.
double Criterion(const std::vector<double>& x, const RecordedRun& run, int i, double y)
{
    // Stays infinite when i is 0: with no trials yet, candidates tie.
    double c = std::numeric_limits<double>::infinity();
    for (int k = 0; k < i; ++k) {
        double d2 = 0.0;
        for (int j = 0; j < 3; ++j)
            d2 += (x[j] - run.trace.Points[k][j]) * (x[j] - run.trace.Points[k][j]);
        // y lies below the recorded values, so the divisor is positive. At squared distance 1 with
        // y = -1, a value of 1 gives 0.5 and a value of 3 gives 0.25: high trials repel candidates
        // more strongly.
        c = std::min(c, d2 / (run.trace.Values[k] - y));
    }
    return c;
}

TEST(BayesP, EachTrialIsTheCandidateWithTheLargestCriterionEarliestFirst)
{
    const std::vector<double> lower{-1.5, -1.5, -1.5}, upper{1.5, 1.5, 1.5};
    RecordedRun run(16, 4, lower, upper, SinProduct);
    RunBayesP(run.context, 3, 16, 4);

    std::vector<double> lp(3);
    for (int i = 0; i < 4; ++i) {
        LpTauPointInBox(run.context.sequence, lp.data(), lower.data(), upper.data(), 3, i);
        EXPECT_EQ(run.Point(i), lp) << "initial trial " << i;
    }
    // The initial trials draw nothing: the candidates are the generator's first draws.
    SequenceData data;
    // A second copy loaded from the run's own nrfile starts where the run's generator started, so
    // the draws below repeat the run's.
    LoadSequenceData(data, run.context.nrfile);
    for (int i = 4; i < 16; ++i) {
        double best = run.trace.Values[0];
        for (int k = 1; k < i; ++k)
            best = std::min(best, run.trace.Values[k]);
        // The margin is 1e-6 until |best| passes 1e8 and relative to |best| from there on. It
        // keeps y strictly below the best value, so the criterion does not divide by zero.
        const double y = best - std::max(1e-6, std::fabs(best) * 1e-14);
        // Ten candidates per variable up to i = 10, then i of them, at most fifty: 30 for trial 4,
        // 45 for trial 15.
        const int m = 3 * std::min(50, std::max(10, i));
        std::vector<double> chosen, candidate(3);
        double largest = -1.0;
        for (int j = 0; j < m; ++j) {
            RandomPointInBox(data, candidate.data(), lower.data(), upper.data(), 3);
            const double c = Criterion(candidate, run, i, y);
            // Strict, so that a tie keeps the earlier candidate; the starting -1 is below any
            // criterion, so the first candidate is taken.
            if (c > largest) {
                largest = c;
                chosen = candidate;
            }
        }
        // The number of draws depends on i alone and the criterion on the recorded trials, so a
        // mismatch here does not disturb the later checks.
        EXPECT_EQ(run.Point(i), chosen) << "trial " << i;
    }
}

TEST(BayesP, WithoutInitialTrialsTheFirstTrialIsTheFirstCandidate)
{
    RecordedRun run(5, 0, 3, SinProduct);
    RunBayesP(run.context, 3, 5, 0);
    SequenceData data;
    LoadSequenceData(data, run.context.nrfile);
    const std::vector<double> lower(3, 0.0), upper(3, 1.0);
    std::vector<double> first(3);
    RandomPointInBox(data, first.data(), lower.data(), upper.data(), 3);
    EXPECT_EQ(run.Point(0), first);
}

TEST(BayesP, MakesTheLargerOfItsBudgetsInTrialsEachShownAsItIsMade)
{
    struct Case { int IT, LT, trials; };
    for (const Case c : {Case{20, 5, 20}, Case{3, 6, 6}, Case{1, 0, 1}}) {
        RecordedRun run(c.IT, c.LT, 3, SinProduct);
        RunBayesP(run.context, 3, c.IT, c.LT);
        ASSERT_EQ(run.trace.TrialCount, c.trials);
        std::string expected;
        double best = 1.796e16;
        for (int t = 0; t < c.trials; ++t) {
            expected += "CVX";
            if (run.trace.Values[t] < best) {
                best = run.trace.Values[t];
                expected += "B";
            }
        }
        EXPECT_EQ(run.view.Letters(), expected);
        // The scale sent with a value is the number of trials the run will make, 6 for {3, 6}, not
        // IT.
        for (const ViewCall& call : run.view.Of(ViewCall::Kind::Isvesk_Reiksme))
            EXPECT_EQ(call.scale, c.trials);
        EXPECT_EQ(run.trace.Points[c.trials], nullptr) << "one slot per trial";
    }
}

TEST(BayesP, AStopRequestEndsTheRunAfterTheTrialUnderWay)
{
    // Static so that the lambda can reach them without captures. They outlive the test body, so
    // both are reset before the run.
    static StopRequest stop;
    static int calls;
    stop.Reset();
    calls = 0;
    RecordedRun run(40, 3, 3, [](const double* x) {
        // Raised inside the seventh evaluation: that trial is still recorded, so the count is 7,
        // not 6.
        if (++calls == 7)
            stop.Request();
        return SinProduct(x);
    });
    run.context.stop = &stop;
    RunBayesP(run.context, 3, 40, 3);
    EXPECT_EQ(run.trace.TrialCount, 7);
    EXPECT_TRUE(run.trace.Stopped);
    EXPECT_EQ(run.trace.Points[7], nullptr) << "no empty slot past the trials made";
}

TEST(BayesP, ConvergesOnTheSinProductWhereRandomSearchDoesNot)
{
    const std::vector<double> lower(3, -1.5), upper(3, 1.5);
    RecordedRun p(300, 10, lower, upper, SinProduct);
    RunBayesP(p.context, 3, 300, 10);
    RecordedRun random(299, 0, lower, upper, SinProduct);
    RunMig1(random.context, 3, 299);
    // SinProduct cannot go below -10, and the box reaches it because products there span -3.375 to
    // 3.375. Adding 10 therefore gives the distance from the optimum.
    const double gapP = p.trace.Values[p.trace.BestTrial] + 10.0;
    const double gapRandom = random.trace.Values[random.trace.BestTrial] + 10.0;
    EXPECT_LT(gapP, 1e-3);
    EXPECT_LT(gapP * 10.0, gapRandom);
}

}  // namespace
}  // namespace sodrava::test
