// Bayes: the initial LP-tau phase, the candidate selection, the final marker and redraw, and the
// out-of-memory guard.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "methods/bayes_search.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

using Kind = ViewCall::Kind;

TEST(Bayes, ReportsEveryTrialThenMarksTheBestAndRedraws)
{
    RecordedRun run(20, 5, 3);
    RunBayes(run.context, run.fields);
    const SearchTrace& trace = run.trace;
    ASSERT_EQ(trace.TrialCount, 20);
    ASSERT_EQ(trace.Values.size(), 25u);

    std::string expected;
    double best = 1.796e16;
    for (int i = 0; i < 20; ++i) {
        expected += "CV";
        if (trace.Values[i] < best) {
            best = trace.Values[i];
            expected += "B";
        }
    }
    ASSERT_EQ(run.view.Letters(), expected + "MP");
    for (const ViewCall& call : run.view.Of(Kind::Isvesk_Reiksme)) {
        EXPECT_EQ(call.scale, 20);
        EXPECT_EQ(call.trialCount, call.index) << "the point is stored after the reports";
        EXPECT_EQ(call.value, trace.Values[call.index]);
    }
    const ViewCall marker = run.view.Of(Kind::Isvesk_Min_Reiksme).at(0);
    EXPECT_EQ(marker.scale, 20);
    EXPECT_EQ(marker.index, 17);
    EXPECT_EQ(trace.BestTrial, 17);
    EXPECT_EQ(run.fields.CurrentValue, best);
    EXPECT_EQ(run.fields.CurrentPoint, run.Point(17));
    EXPECT_NE(trace.Points[25], nullptr);
    EXPECT_EQ(trace.Points[26], nullptr);
}

TEST(Bayes, EqualValuesKeepAndMarkTheEarliestTrial)
{
    RecordedRun run(12, 3, 3, [](const double*) { return -1.0; });
    RunBayes(run.context, run.fields);
    EXPECT_EQ(run.view.Of(Kind::ReportBest).size(), 1u);
    EXPECT_EQ(run.view.Of(Kind::Isvesk_Min_Reiksme).at(0).index, 0);
}

TEST(Bayes, InitialTrialsBeyondTheBudgetAreAllMade)
{
    RecordedRun run(3, 6, 3);
    RunBayes(run.context, run.fields);
    EXPECT_EQ(run.trace.TrialCount, 6);
    EXPECT_EQ(run.trace.Values.size(), 9u);
    std::vector<double> lp(3);
    for (int i = 0; i < 6; ++i) {
        LpTauPoint(run.context.sequence, lp.data(), 3, i);
        EXPECT_EQ(run.Point(i), lp) << "trial " << i;
    }
}

struct SelectionCase {
    int IT, LT;
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << "IT" << c.IT << "LT" << c.LT; }

class BayesSelection : public ::testing::TestWithParam<SelectionCase> {};

// With every criterion 0 the reserve drawn first becomes trial LT; each later trial is the first
// candidate the selection before it drew. Each selection for trial i draws
// N * min(50, max(10, i)) points, the reserve included on the first.
TEST_P(BayesSelection, TakesTheReserveAndKeepsTheFirstNewCandidate)
{
    const int IT = GetParam().IT;
    const int LT = GetParam().LT;
    const int N = 3;
    RecordedRun run(IT, LT, {-1, 0, 2}, {1, 3, 2.5});
    const double* lower = run.trace.Lower.data();
    const double* upper = run.trace.Upper.data();
    RunBayes(run.context, run.fields);
    ASSERT_EQ(run.trace.TrialCount, IT);
    std::vector<double> afterRun(N);
    RandomPointInBox(run.context.sequence, afterRun.data(), lower, upper, N);

    SequenceData data;
    LoadSequenceData(data, run.context.nrfile);
    std::vector<std::vector<double>> drawn;
    std::vector<std::size_t> start;  // where the selection for trial LT + s began drawing
    for (int i = LT; i <= IT; ++i) {
        start.push_back(drawn.size());
        const int m = i < IT ? N * std::min(50, std::max(10, i)) : 1;
        for (int j = 0; j < m; ++j) {
            std::vector<double> point(N);
            RandomPointInBox(data, point.data(), lower, upper, N);
            drawn.push_back(point);
        }
    }
    EXPECT_EQ(run.Point(LT), drawn[0]);
    if (IT > LT + 1) {
        EXPECT_EQ(run.Point(LT + 1), drawn[1]);
    }
    for (int s = 2; LT + s < IT; ++s)
        EXPECT_EQ(run.Point(LT + s), drawn[start[s - 1]]) << "trial " << LT + s;
    // The dropped candidates advanced the generator too.
    EXPECT_EQ(afterRun, drawn.back());
}

INSTANTIATE_TEST_SUITE_P(Phases, BayesSelection,
                         ::testing::Values(SelectionCase{60, 5}, SelectionCase{8, 0}));

// A Bayes run along one criterion path, its error and its generator state after it.
struct PathRun {
    PathRun(CriterionPath path, std::vector<double> lower, std::vector<double> upper, int IT,
            int LT)
        : run(IT, LT, std::move(lower), std::move(upper))
    {
        try {
            RunBayes(run.context, run.fields, path);
        } catch (const FloatError& failure) {
            error = failure.what();
        }
        const SequenceData& sequence = run.context.sequence;
        generatorAfter.assign(std::begin(sequence.GeneratorState),
                              std::end(sequence.GeneratorState));
    }

    RecordedRun run;
    std::vector<double> generatorAfter;
    std::string error;
};

TEST(BayesFastPath, MakesTheTrialsOfTheGeneralCriterion)
{
    const PathRun fast(CriterionPath::Fast, {-2, -2, -2, -2}, {2, 2, 2, 2}, 80, 5);
    const PathRun general(CriterionPath::General, {-2, -2, -2, -2}, {2, 2, 2, 2}, 80, 5);
    ASSERT_EQ(fast.run.trace.TrialCount, 80);
    EXPECT_EQ(fast.run.trace.Values, general.run.trace.Values);
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ(fast.run.Point(i), general.run.Point(i));
    EXPECT_EQ(fast.run.view.Letters(), general.run.view.Letters());
    EXPECT_EQ(fast.generatorAfter, general.generatorAfter);
    EXPECT_EQ(fast.run.fields.CandidateBlock, general.run.fields.CandidateBlock);
}

TEST(BayesFastPath, KeepsTheOverflowOfHugeDistances)
{
    const std::vector<double> lower{-1e200, -1e200, -1e200};
    const std::vector<double> upper{1e200, 1e200, 1e200};
    for (const CriterionPath path : {CriterionPath::Fast, CriterionPath::General}) {
        const PathRun run(path, lower, upper, 6, 2);
        EXPECT_EQ(run.error, "Floating point overflow");
        EXPECT_EQ(run.run.trace.TrialCount, 2);
    }
}

struct CriterionCase {
    const char* name;
    std::vector<double> x;
    int i;
    double expected;
};

void PrintTo(const CriterionCase& c, std::ostream* out) { *out << c.name; }

class BayesCriterionOf : public ::testing::TestWithParam<CriterionCase> {};

// Trials (0,0,0) with value 1 and (1,0,0) with value 3, best value 1, scale F = 1: the aspiration
// level is 1 - 1e-6, so r starts at min(1, 1 / 1e-6) = 1 and each trial k lowers it to
// d2 / (Values[k] - y) when d2 < min(1, (Values[k] - y) r).
TEST_P(BayesCriterionOf, WeighsDistancesAgainstTheAspirationLevel)
{
    SearchTrace trace;
    trace.Points.Allocate(1, 3);
    trace.Points[1][0] = 1.0;  // (0,0,0) and (1,0,0)
    trace.Values = {1.0, 3.0};
    MainFields fields;
    fields.N = 3;
    fields.CriterionScale = 1.0;
    const CriterionCase& c = GetParam();
    EXPECT_DOUBLE_EQ(BayesCriterion(trace, fields, c.x.data(), c.i, 1.0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, BayesCriterionOf,
    ::testing::Values(
        CriterionCase{"midwayPastBoth", {0.5, 0, 0}, 2, 0.25 / (3 - (1 - 1e-6))},
        CriterionCase{"midwayPastTheFirstOnly", {0.5, 0, 0}, 1, 1.0},
        CriterionCase{"nearTheBestTrial", {0.0005, 0, 0}, 2, 0.0005 * 0.0005 / (1 - (1 - 1e-6))},
        // No trial yet (LT = 0): Values[0] - y counts as 1.
        CriterionCase{"beforeAnyTrial", {0.5, 0, 0}, 0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

int objectiveCalls = 0;

double OutOfMemoryAtTheFourthTrial(const double* x)
{
    if (++objectiveCalls == 4)
        throw std::bad_alloc();
    return -x[0];
}

TEST(BayesOutOfMemory, ShowsItsBoxKeepsTheTrialsAndStillRedraws)
{
    objectiveCalls = 0;
    RecordingPresenter presenter;
    RecordedRun run(20, 2, 3, OutOfMemoryAtTheFourthTrial);
    run.context.messages = &presenter;
    RunBayes(run.context, run.fields);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0], (MessageBox{"Nepavyko isskirti atminties", "KLAIDA",
                                              MessageButtons::YesNoCancel, MessageIcon::None}));
    EXPECT_EQ(run.trace.TrialCount, 3);
    // The final step does not run: no minimum marker, the last trial's value stays current.
    const std::string letters = run.view.Letters();
    EXPECT_EQ(letters.find('M'), std::string::npos);
    EXPECT_EQ(letters.back(), 'P');
    EXPECT_EQ(run.fields.CurrentValue, run.trace.Values[2]);
}

}  // namespace
}  // namespace sodrava::test
