#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/exkor_line_fixture.h"
#include "methods/ExkorLineSearch.h"
#include "methods/ExkorModel.h"

namespace sodrava {
namespace {

using test::ViewCall;

double Linear(const double* x) { return x[0]; }
double Falling(const double* x) { return -x[0]; }
double Constant(const double*) { return 1.0; }
double Steep(const double* x) { return x[0] * 1e16; }
double SquareAt01(const double* x) { return (x[0] - 0.1) * (x[0] - 0.1); }
double SquareAt03(const double* x) { return (x[0] - 0.3) * (x[0] - 0.3); }
double SquareAt05(const double* x) { return (x[0] - 0.5) * (x[0] - 0.5); }
double HugeAboveHalf(const double* x) { return x[0] > 0.4 ? 1e9 : x[0]; }
double HugeNegativeAboveHalf(const double* x) { return x[0] > 0.4 ? -1e9 : x[0]; }
// Record 0 at 0, then 0.05 at the grid point 0.25, a plateau up to 0.5 and 10 beyond: after the
// first main trial on the plateau only the interval (0.25, trial) counts, with the factor
// 1 - exp(-800 * 0.05 * plateau): 0.9698 for 0.0875, 0.9450 for 0.0725.
double Steps(const double* x, double plateau)
{
    return x[0] <= 0.0 ? 0.0 : x[0] <= 0.25 ? 0.05 : x[0] < 0.5 ? plateau : 10.0;
}
double StepsAbove95(const double* x) { return Steps(x, 0.0875); }
double StepsBelow95(const double* x) { return Steps(x, 0.0725); }
// The record 0 at the grid point 0.25, other grid values up to 0.7, and 5 between grid points.
double SpikesOffGrid(const double* x)
{
    const double grid[] = {0.5, 0.0, 0.5, 0.6, 0.7};
    const double q = x[0] * 4;
    return q == std::floor(q) && q >= 0 && q <= 4 ? grid[static_cast<int>(q)] : 5.0;
}
// Finite on the grid of [0, 1] with LT = 5, far too large anywhere else.
double HugeOffGrid(const double* x) { return x[0] * 4 == std::floor(x[0] * 4) ? x[0] : 1e9; }

class LineSearchTest : public test::ExkorLineFixture {
protected:
    // A line search along coordinate 0 from the entry abscissa, with the record at the entry.
    int Search(Objective f, int nmax, double lower, double upper, int LT, double entry)
    {
        Replace(f);
        W = {entry, 0.25, 0.75};
        best = f(W.data());
        return LineSearch(state, context, best, nmax, lower, upper, LT, 1e-6, 1e-6, 0, W.data(), kN,
                          arrays, count);
    }

    int count = -1;
};

struct BudgetCase {
    int nmax;
    int LT;
    int evaluations;
};

class LineSearchBudgetTest : public LineSearchTest,
                             public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(LineSearchBudgetTest, GridAndFirstMainTrialAreMadeWhateverTheBudget)
{
    const BudgetCase& c = GetParam();
    EXPECT_EQ(Search(Linear, c.nmax, 0.0, 1.0, c.LT, 0.6), 0);
    EXPECT_EQ(count, c.evaluations);
    EXPECT_EQ(trace.TrialCount, c.evaluations);
    EXPECT_EQ(trace.TrialCount, c.evaluations);
    EXPECT_EQ(view.Of(ViewCall::Kind::ReportCurrent).size(), std::size_t(c.evaluations));
    // The grid by repeated addition from the lower bound.
    const std::vector<double> x = TrialAbscissae();
    double expected = 0.0;
    const double h = static_cast<double>(1.0L / (c.LT - 1));
    for (int j = 0; j < c.LT; ++j, expected = static_cast<double>(expected + (long double)h))
        EXPECT_EQ(x[j], expected) << "grid point " << j;
    // Only W[0] moves, to the best point met.
    EXPECT_EQ(W, (std::vector<double>{0.0, 0.25, 0.75}));
    EXPECT_EQ(best, 0.0);
    EXPECT_TRUE(presenter.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Budgets, LineSearchBudgetTest,
                         ::testing::Values(BudgetCase{1, 5, 6}, BudgetCase{3, 7, 8},
                                           BudgetCase{0, 2, 3}, BudgetCase{6, 5, 6}));

TEST_F(LineSearchTest, StopsWhenNoBetterPointIsLikely)
{
    // The record sits at the first grid point, whose interval never counts; every other interval
    // lies far above it, so the probability is 1 after the first main trial.
    EXPECT_EQ(Search(Linear, 30, 0.0, 1.0, 5, 0.6), 0);
    EXPECT_EQ(count, 6);
}

TEST_F(LineSearchTest, StopsOnceTheProbabilityReaches95Percent)
{
    EXPECT_EQ(Search(StepsAbove95, 20, 0.0, 1.0, 5, 0.0), 0);
    EXPECT_EQ(count, 6);
    trace.TrialCount = 0;
    EXPECT_EQ(Search(StepsBelow95, 20, 0.0, 1.0, 5, 0.0), 0);
    EXPECT_GT(count, 6);
    EXPECT_GT(TrialAbscissae()[5], 0.25);  // the first main trial lies on the plateau
    EXPECT_LT(TrialAbscissae()[5], 0.5);
}

TEST_F(LineSearchTest, MainTrialsRaiseTheLargestValueOfTheModel)
{
    // The first main trial (5) exceeds every grid value, so the second iteration's model uses the
    // level 0 - (5 - 0) / 2. Its marks stand for every interval but the two halves just split.
    EXPECT_EQ(Search(SpikesOffGrid, 7, 0.0, 1.0, 5, 0.25), 0);
    const double X[] = {0.0, 0.25, 0.5, 0.75, 1.0};
    const double Y[] = {0.5, 0.0, 0.5, 0.6, 0.7};
    const double s = static_cast<double>(20.0L * EstimateScale(X, Y, 5));
    const double c = AspirationLevel(0.0, 5.0);
    const double split = TrialAbscissae().back();
    int checked = 0;
    for (int q = 3; q <= 8; ++q) {
        if (arrays.TrialX[q] == split || arrays.TrialX[q + 1] == split)
            continue;
        EXPECT_EQ(arrays.IntervalMark[q],
                  IntervalCandidate(arrays.TrialX[q], arrays.TrialX[q + 1], arrays.TrialY[q],
                                    arrays.TrialY[q + 1], s, c)
                      .mark)
            << "interval " << q;
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

TEST_F(LineSearchTest, LeftmostIntervalIsNeverSplit)
{
    // The minimum 0.1 lies inside [0, 0.25], the most promising interval, yet no trial goes there.
    EXPECT_EQ(Search(SquareAt01, 40, 0.0, 1.0, 5, 0.9), 0);
    EXPECT_EQ(count, 40);
    const std::vector<double> x = TrialAbscissae();
    for (std::size_t t = 1; t < x.size(); ++t)
        EXPECT_GE(x[t], 0.25) << "trial " << t;
    EXPECT_EQ(W[0], 0.0);
}

TEST_F(LineSearchTest, ValueEqualToTheRecordDoesNotReplaceIt)
{
    // The grid point 0.5 repeats the entry's value 0.
    EXPECT_EQ(Search(SquareAt05, 1, 0.0, 1.0, 5, 0.5), 0);
    EXPECT_TRUE(view.Of(ViewCall::Kind::ReportBest).empty());
    EXPECT_EQ(W[0], 0.5);
}

TEST_F(LineSearchTest, RefinementOfAWindowOnAParabolaLandsTwiceOnTheVertex)
{
    EXPECT_EQ(Search(SquareAt03, 40, 0.0, 1.0, 5, 0.9), 0);
    const std::vector<double> x = TrialAbscissae();
    int repeats = 0;
    for (std::size_t t = 1; t < x.size(); ++t) {
        if (x[t] == x[t - 1]) {
            ++repeats;
            EXPECT_NEAR(x[t], 0.3, 1e-15);
        }
    }
    EXPECT_EQ(repeats, 1);
    EXPECT_NEAR(W[0], 0.3, 1e-15);
    EXPECT_LT(best, 1e-30);
}

TEST_F(LineSearchTest, MarksAboveTheClearedRangeKeepAnEarlierSearchsClosures)
{
    // Marks 1 .. nmax+6 are cleared; with LT = 10 and nmax = 1 the intervals 8 .. m+1 keep the
    // closures an earlier line search left, so the first main trial avoids the best region.
    arrays.IntervalMark.fill(1.0);
    Search(Falling, 1, 0.0, 1.0, 10, 0.0);
    EXPECT_LT(TrialAbscissae().back(), 5.0 / 9.0);

    arrays.IntervalMark.fill(1.0);
    trace.TrialCount = 0;
    Search(Falling, 10, 0.0, 1.0, 10, 0.0);  // clears 1..16: every interval open
    EXPECT_GT(TrialAbscissae().back(), 8.0 / 9.0);
}

struct WarningCase {
    const char* name;
    Objective f;
    double lower;
    double upper;
    const char* message;
    int evaluations;
    double bestAbscissa;  // W[0] afterwards; the entry is the midpoint
};

class LineSearchWarningTest : public LineSearchTest,
                              public ::testing::WithParamInterface<WarningCase> {};

TEST_P(LineSearchWarningTest, ShowsItsBoxAndEndsNormally)
{
    const WarningCase& c = GetParam();
    const double entry = c.lower / 2 + c.upper / 2;
    EXPECT_EQ(Search(c.f, 20, c.lower, c.upper, 5, entry), 0);
    EXPECT_EQ(presenter.boxes, std::vector<MessageBox>{Box(c.message)});
    EXPECT_EQ(count, c.evaluations);
    EXPECT_EQ(trace.TrialCount, c.evaluations);
    EXPECT_EQ(W[0], c.bestAbscissa);
    EXPECT_EQ(best, c.f(W.data()));
}

constexpr const char* kBounds = "WARNING: bounds are too small or too large";
constexpr const char* kVariation = "WARNING: variation of function is too small or too large";

INSTANTIATE_TEST_SUITE_P(
    Warnings, LineSearchWarningTest,
    ::testing::Values(WarningCase{"ZeroRange", Linear, 0.5, 0.5, kBounds, 0, 0.5},
                      WarningCase{"ReversedRange", Linear, 1.0, 0.0, kBounds, 0, 0.5},
                      WarningCase{"RangeBelowWidthMin", Linear, 0.0, 2e-12, kBounds, 0, 1e-12},
                      WarningCase{"RangeAboveWidthMax", Linear, -3e11, 3e11, kBounds, 0, 0.0},
                      // s = 0: the entry's value is not beaten by equal grid values.
                      WarningCase{"ConstantFunction", Constant, 0.0, 1.0, kVariation, 5, 0.5},
                      // Grid values 0 .. 1e8 over 1e-8: s = 1e13.
                      WarningCase{"SteepFunction", Steep, 0.0, 1e-8, kVariation, 5, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct AbortCase {
    const char* name;
    Objective f;
    const char* message;
    int evaluations;
};

class LineSearchAbortTest : public LineSearchTest,
                            public ::testing::WithParamInterface<AbortCase> {};

TEST_P(LineSearchAbortTest, StoresTheOffendingTrialAndEndsTheRun)
{
    const AbortCase& c = GetParam();
    EXPECT_EQ(Search(c.f, 20, 0.0, 1.0, 5, 0.0), -1);
    EXPECT_EQ(presenter.boxes, std::vector<MessageBox>{Box(c.message)});
    EXPECT_EQ(count, c.evaluations);
    ASSERT_EQ(trace.TrialCount, c.evaluations);
    EXPECT_EQ(std::fabs(trace.Values[c.evaluations - 1]), 1e9);
    // The offending value never becomes the record, even when it is negative.
    EXPECT_EQ(best, 0.0);
    EXPECT_EQ(W[0], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Aborts, LineSearchAbortTest,
    ::testing::Values(AbortCase{"Grid", HugeAboveHalf, "ERROR: function value too large", 3},
                      AbortCase{"GridNegative", HugeNegativeAboveHalf,
                                "ERROR: function value too large", 3},
                      AbortCase{"Main", HugeOffGrid, "function value too large", 6}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps of the main loop on hand-made arrays.
class LineStepTest : public test::ExkorLineFixture {
protected:
    LineStepTest() : line(Line(Linear, 100))
    {
        line.L = 1.0;
        line.delta = 0.04;
        line.s = 1.0;
        line.c = 0.0;
    }
    void Points(const std::vector<double>& x, const std::vector<double>& y)
    {
        line.m = static_cast<int>(x.size());
        for (int p = 0; p < line.m; ++p) {
            arrays.TrialX[3 + p] = x[p];
            arrays.TrialY[3 + p] = y[p];
        }
    }
    LineState line;
};

struct EntryCase {
    double x0;
    int slot;  // where it is inserted, or 0
};

class EntryPointTest : public LineStepTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPointTest, IsInsertedOnlyWellInsideTheGrid)
{
    const EntryCase& c = GetParam();
    Points({0.0, 0.25, 0.5, 0.75, 1.0}, {10, 11, 12, 13, 14});
    InsertEntryPoint(line, c.x0, 7.0);
    if (c.slot == 0) {
        EXPECT_EQ(line.m, 5);
        EXPECT_EQ(arrays.TrialX[7], 1.0);
        return;
    }
    EXPECT_EQ(line.m, 6);
    EXPECT_EQ(arrays.TrialX[c.slot], c.x0);
    EXPECT_EQ(arrays.TrialY[c.slot], 7.0);
    EXPECT_EQ(arrays.TrialY[c.slot + 1], 10 + c.slot - 3);  // the rest moved up by one
    EXPECT_EQ(arrays.TrialX[8], 1.0);
    EXPECT_EQ(trace.TrialCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryPointTest,
                         ::testing::Values(EntryCase{0.5009, 0}, EntryCase{0.5011, 6},
                                           EntryCase{0.4995, 0}, EntryCase{0.4989, 5},
                                           EntryCase{0.0005, 0}, EntryCase{0.0011, 4},
                                           EntryCase{-0.1, 0}, EntryCase{1.2, 0},
                                           EntryCase{1.0, 0}));

TEST_F(LineStepTest, GuardsMirrorTheSecondPointFromEachEnd)
{
    Points({0.0, 0.25, 0.5, 1.0}, {1, 2, 3, 4});
    SetGuards(line);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(arrays.TrialX[g], -0.125);
        EXPECT_EQ(arrays.TrialY[g], 2.0);
        EXPECT_EQ(arrays.TrialX[7 + g], 1.25);
        EXPECT_EQ(arrays.TrialY[7 + g], 3.0);
    }
}

class WindowTest : public LineStepTest {
protected:
    // Ten points 1/64 apart with a V centred on slot 6.
    WindowTest()
    {
        Points({3 / 64., 4 / 64., 5 / 64., 6 / 64., 7 / 64., 8 / 64., 9 / 64., 10 / 64., 11 / 64.,
                12 / 64.},
               {4, 3, 2, 1, 2, 3, 4, 5, 6, 7});
        SetGuards(line);
    }
};

TEST_F(WindowTest, MatchesOnlyAroundTheNewTrial)
{
    // Window t..t+6 for t from j-5 to min(m, j+2)-1, the new trial in slot j+1.
    EXPECT_EQ(FindWindow(line, 3), 3);
    EXPECT_EQ(FindWindow(line, 8), 3);
    EXPECT_EQ(FindWindow(line, 9), -1);
}

TEST_F(WindowTest, ReachesTwoSlotsBeyondTheNewTrial)
{
    // The V moved to slots 6..12 (centre 9): found from j = 5 on, not from j = 4.
    const double y[] = {7, 6, 5, 4, 3, 2, 1, 2, 3, 4};
    for (int p = 0; p < 10; ++p)
        arrays.TrialY[3 + p] = y[p];
    SetGuards(line);
    EXPECT_EQ(FindWindow(line, 4), -1);
    EXPECT_EQ(FindWindow(line, 5), 6);
    EXPECT_EQ(FindWindow(line, 11), 6);
}

TEST_F(WindowTest, NeedsAStrictMinimumWithinAFifthOfTheRange)
{
    arrays.TrialY[3] = arrays.TrialY[4];  // equal values outside the centre are fine
    EXPECT_EQ(FindWindow(line, 5), 3);
    line.L = 0.4;  // 0.2 L = 0.08 < 6/64
    EXPECT_EQ(FindWindow(line, 5), -1);
    line.L = 1.0;
    arrays.TrialY[5] = arrays.TrialY[6];
    EXPECT_EQ(FindWindow(line, 5), -1);
}

TEST_F(LineStepTest, MinimumAtTheFirstPointMatchesWithTheLeftGuards)
{
    Points({0.0, 0.01, 0.02, 0.03, 0.04}, {1, 2, 3, 4, 5});
    SetGuards(line);
    EXPECT_EQ(FindWindow(line, 3), 0);
}

class ClosingRulesTest : public LineStepTest {
protected:
    // Intervals 5 and 6 are short (0.02 < delta), 4 and 7 long; j = 5.
    ClosingRulesTest() { Points({0.0, 0.5, 0.60, 0.62, 0.64, 1.0}, {9, 9, 0, 0, 0, 9}); }
    void Values(double y5, double y6, double y7)
    {
        arrays.TrialY[5] = y5;
        arrays.TrialY[6] = y6;
        arrays.TrialY[7] = y7;
    }
    double OpenMark(int j) const
    {
        return IntervalCandidate(arrays.TrialX[j], arrays.TrialX[j + 1], arrays.TrialY[j],
                                 arrays.TrialY[j + 1], line.s, line.c)
            .mark;
    }
    std::array<double, 107>& marks = arrays.IntervalMark;
};

TEST_F(ClosingRulesTest, ShortIntervalRisingAwayFromAClosedOneIsClosed)
{
    Values(1, 2, 3);
    marks[4] = 1.0;
    marks[7] = -0.1;
    ApplyClosingRules(line, 5);
    EXPECT_EQ(marks[5], 1.0);
    EXPECT_EQ(marks[6], 1.0);  // its left neighbour was closed just before
    EXPECT_EQ(marks[7], -0.1);
}

TEST_F(ClosingRulesTest, InheritedClosedMarkIsReopenedWhenTheTestFails)
{
    Values(1, 2, 3);
    marks[4] = -0.1;
    marks[5] = marks[6] = 1.0;  // both halves of a closed interval that was split
    marks[7] = -0.1;
    ApplyClosingRules(line, 5);
    EXPECT_EQ(marks[5], OpenMark(5));
    EXPECT_EQ(marks[6], OpenMark(6));
    EXPECT_LE(marks[5], 0.0);  // open
}

TEST_F(ClosingRulesTest, FallingTowardsAClosedIntervalClosesFromTheRightFirst)
{
    // CloseFromRight(6) closes 6, which lets CloseFromRight(5) close 5.
    Values(3, 2, 1);
    marks[4] = -0.1;
    marks[7] = 1.0;
    ApplyClosingRules(line, 5);
    EXPECT_EQ(marks[6], 1.0);
    EXPECT_EQ(marks[5], 1.0);
}

TEST_F(ClosingRulesTest, LongIntervalStaysOpen)
{
    arrays.TrialX[5] = 0.55;  // interval 5 now 0.07 long
    Values(1, 2, 3);
    marks[4] = 1.0;
    ApplyClosingRules(line, 5);
    EXPECT_EQ(marks[5], OpenMark(5));
}

}  // namespace
}  // namespace sodrava
