// LPmin: the exploration phase with its abort test, the ranking and the ranked second phase.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "methods/lpmin_.h"
#include "params/NumberText.h"
#include "support/TestSupport.h"
#include "numerics/Task.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

using Kind = ViewCall::Kind;

double RunIt(RecordedRun& run)
{
    double value = -77.0;
    RunLpmin(run.context, run.trace.Lower.data(), run.trace.Upper.data(), run.trace.N, value,
             run.trace.IT, 3);
    return value;
}

TEST(Lpmin, StoresEachTrialBeforeReportingIt)
{
    RecordedRun run(20, 5, 3);
    const double value = RunIt(run);
    const SearchTrace& trace = run.trace;
    ASSERT_EQ(trace.TrialCount, 20);
    ASSERT_EQ(trace.Values.size(), 20u);

    std::string expected;
    double best = 1.796e16;
    for (int t = 0; t < 20; ++t) {
        expected += "CVX";
        if (trace.Values[t] < best) {
            best = trace.Values[t];
            expected += "B";
        }
    }
    ASSERT_EQ(run.view.Letters(), expected);
    EXPECT_EQ(value, best);
    EXPECT_EQ(trace.Values[trace.BestTrial], best);

    for (const ViewCall& call : run.view.Of(Kind::ReportCurrent)) {
        const int t = call.trialCount - 1;  // value and point are both stored by now
        EXPECT_EQ(call.value, trace.Values[t]);
        EXPECT_EQ(call.point, run.Point(t));
    }
    for (const ViewCall& call : run.view.Of(Kind::Isvesk_XProj)) {
        EXPECT_EQ(call.scale, 20);
        EXPECT_EQ(call.index, call.trialCount - 1);
    }
    EXPECT_NE(trace.Points[20], nullptr);
    EXPECT_EQ(trace.Points[21], nullptr);
}

TEST(Lpmin, ABudgetOfThreeExploresOnly)
{
    RecordedRun run(3, 5, 3);
    RunIt(run);
    EXPECT_EQ(run.trace.TrialCount, 3);
    EXPECT_EQ(run.view.Of(Kind::ReportCurrent).size(), 3u);
}

struct RankCase {
    const char* name;
    std::vector<double> upper;
    std::vector<int> rank;
    std::vector<double> trial4;
};

void PrintTo(const RankCase& c, std::ostream* out) { *out << c.name; }

class LpminRanks : public ::testing::TestWithParam<RankCase> {};

// The first exploration points change every coordinate by the same fraction of its span, so the
// influences go as the squared spans. Variable rank[j] receives LP-tau coordinate j scaled with
// the bounds of variable j, so the second phase's first three trials are the exploration trials
// with their coordinates handed out by rank.
TEST_P(LpminRanks, HandOutCoordinatesByRank)
{
    const RankCase& c = GetParam();
    RecordedRun run(8, 5, {0, 0, 0}, c.upper);
    RunIt(run);
    EXPECT_EQ(run.Point(4), c.trial4);
    const std::vector<int>& rank = c.rank;
    for (int t = 0; t < 3; ++t)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(run.Point(3 + t)[rank[j]], run.Point(t)[j]) << "trial " << 3 + t;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, LpminRanks,
    ::testing::Values(RankCase{"equalSpansTie", {1, 1, 1}, {2, 1, 0}, {0.75, 0.75, 0.25}},
                      // LP-tau point 1 is (0.25, 0.75, 0.75): scaled by spans (2, 1, 4) it is
                      // (0.5, 0.75, 3), handed to variables 2, 0 and 1.
                      RankCase{"unevenSpans", {2, 1, 4}, {2, 0, 1}, {0.75, 3, 0.5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Trial 1 (LP-tau point 1 has x2 = 0.75) takes the value given; the others the built-in one.
template <double kValue>
double SecondTrialGives(const double* x)
{
    return x[1] == 0.75 && x[0] == 0.25 ? kValue : LpminObjective(x);
}

struct AbortCase {
    const char* name;
    Objective objective;
    bool aborts;
};

void PrintTo(const AbortCase& c, std::ostream* out) { *out << c.name; }

class LpminAbort : public ::testing::TestWithParam<AbortCase> {};

TEST_P(LpminAbort, EndsTheRunAtAnExplorationValueAboveTheThreshold)
{
    RecordedRun run(20, 5, 3, GetParam().objective);
    RecordingPresenter boxes;
    run.context.messages = &boxes;
    const double value = RunIt(run);
    if (!GetParam().aborts) {
        EXPECT_EQ(run.trace.TrialCount, 20);
        EXPECT_TRUE(boxes.boxes.empty());
        return;
    }
    // A run that ends before its budget says why, naming the trial.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              "LPmin baigė paiešką po bandymo 1 (2 iš 20): jo reikšmės modulis " +
                  FormatNumber(std::fabs(run.trace.Values[1]), '.') + " viršija ribą 179600000000000.");
    // The aborted trial is stored but never shown; the value slot gets the best so far.
    EXPECT_EQ(run.view.Letters(), "CVXB");
    EXPECT_EQ(run.trace.TrialCount, 2);
    EXPECT_EQ(run.trace.Values[1], GetParam().objective(run.trace.Points[1]));
    EXPECT_EQ(run.Point(1), (std::vector<double>{0.25, 0.75, 0.75}));
    EXPECT_EQ(run.trace.BestTrial, 0);
    EXPECT_EQ(value, run.trace.Values[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LpminAbort,
    ::testing::Values(AbortCase{"atTheThreshold", SecondTrialGives<1.796e14>, false},
                      AbortCase{"aboveIt", SecondTrialGives<1.7960000000000003e14>, true},
                      AbortCase{"belowMinusIt", SecondTrialGives<-2e14>, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LpminAbort, AtTheFirstTrialLeavesNoBest)
{
    RecordedRun run(20, 5, 3, [](const double*) { return 1e15; });
    const double value = RunIt(run);
    EXPECT_TRUE(run.view.calls.empty());
    EXPECT_EQ(run.trace.TrialCount, 1);
    EXPECT_EQ(run.trace.BestTrial, -1);
    EXPECT_EQ(value, 1.796e16);
}

TEST(LpminAbort, IsNotTestedInTheSecondPhase)
{
    RecordedRun run(10, 5, 3, [](const double* x) {
        return x[0] == 0.75 && x[2] == 0.25 && x[1] == 0.75 ? 1e15 : LpminObjective(x);
    });
    RunIt(run);
    EXPECT_EQ(run.trace.TrialCount, 10);
    EXPECT_EQ(run.trace.Values[4], 1e15);
}

}  // namespace
}  // namespace sodrava::test
