#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "compare/Bootstrap.h"
#include "compare/Summary.h"
#include "charts/MethodStyle.h"
#include "compare/Charts.h"

namespace sodrava {
namespace {

compare::RunRecord Run(const std::string& method, const std::string& function, int run,
                       std::vector<double> best, int budget = 3)
{
    compare::RunRecord record;
    record.job = {MethodOfBatchName(method)->method, function, 2, run, budget, 0};
    record.values = best;
    record.best = std::move(best);
    return record;
}

// f* = 1. Bayes: gaps 4 2 1 / 8 8 0.5 / 2 (stopped after one trial, kept at 2); Mig1: gaps 1 1
// and 3 0. A run of another function and one without a trial stay out.
std::vector<compare::RunRecord> HandMadeRuns()
{
    return {Run("bayes", "branin", 0, {5, 3, 2}),     Run("bayes", "branin", 1, {9, 9, 1.5}),
            Run("mig1", "branin", 0, {2, 2}),         Run("bayes", "branin", 2, {3}),
            Run("mig1", "branin", 1, {4, 1}),         Run("bayes", "ackley", 0, {100, 50, 40}),
            Run("mig1", "branin", 2, {})};
}

TEST(ComparisonCurves, ConvergenceVerticesAreTheMedianAndQuartilesOfTheGapsAfterEachTrial)
{
    const charts::Chart chart =
        compare::ConvergenceChart(HandMadeRuns(), "branin", 2, {1.0, true});
    EXPECT_EQ(chart.y.scale, charts::Scale::Log);
    EXPECT_EQ(chart.note, "f* = 1");
    ASSERT_TRUE(chart.floorLabel);
    ASSERT_EQ(chart.series.size(), 2u);

    // t = 1: {2, 4, 8}: median 4, quartiles at index 0.5 and 1.5: 3 and 6.
    // t = 2: {2, 2, 8}: 2, 2, 5.   t = 3: {0.5, 1, 2}: 1, 0.75, 1.5.
    const charts::Series& bayes = chart.series[0];
    // No Bayes run ended at f*; one of Mig1's did.
    EXPECT_EQ(bayes.name, "Bayes — 0/3 pasiekė f*");
    EXPECT_EQ(bayes.style, charts::MethodStyle("bayes"));
    EXPECT_EQ(bayes.x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(bayes.y, (std::vector<double>{4, 2, 1}));
    EXPECT_EQ(bayes.low, (std::vector<double>{3, 2, 0.75}));
    EXPECT_EQ(bayes.high, (std::vector<double>{6, 5, 1.5}));

    // t = 1: {1, 3}: 2, 1.5, 2.5.   t = 2: {1, 0}: 0.5, 0.25, 0.75.
    const charts::Series& mig1 = chart.series[1];
    EXPECT_EQ(mig1.name, "Mig1 — 1/2 pasiekė f*");
    EXPECT_EQ(mig1.x, (std::vector<double>{1, 2}));
    EXPECT_EQ(mig1.y, (std::vector<double>{2, 0.5}));
    EXPECT_EQ(mig1.low, (std::vector<double>{1.5, 0.25}));
    EXPECT_EQ(mig1.high, (std::vector<double>{2.5, 0.75}));

    // The median after the last trial is the summary's median final gap.
    const compare::ComparisonResult result =
        compare::Summarise(HandMadeRuns(), [](const std::string&, int, int) { return 1.0; });
    EXPECT_EQ(result.summary[0].method, "bayes");
    EXPECT_EQ(result.summary[0].gapMedian, bayes.y.back());
    EXPECT_EQ(result.summary[0].gapQ1, bayes.low.back());

    // A few ulps below f* is a gap of 0, as in the summary.
    const charts::Chart below = compare::ConvergenceChart(
        {sodrava::Run("bayes", "branin", 0, {2, 1 - 2.2e-16})}, "branin", 2, {1.0, true});
    ASSERT_EQ(below.series.size(), 1u);
    EXPECT_EQ(below.series[0].y, (std::vector<double>{1, 0}));
    EXPECT_EQ(below.series[0].name, "Bayes — 1/1 pasiekė f*");

    const charts::Chart none =
        compare::ConvergenceChart(HandMadeRuns(), "rastrigin", 2, {0.0, false});
    EXPECT_TRUE(none.series.empty());
    EXPECT_EQ(none.note, "best known = 0");
    // On a linear gap axis 0 is on the scale itself: no floor.
    EXPECT_FALSE(compare::ConvergenceChart(HandMadeRuns(), "branin", 2, {1.0, true},
                                           charts::Scale::Linear)
                     .floorLabel);
}

TEST(ComparisonCurves, EcdfCurvesAreTheDistributionOfTheSummaryPerMethod)
{
    const compare::ComparisonResult result =
        compare::Summarise(HandMadeRuns(), [](const std::string&, int, int) { return 1.0; });
    const charts::Chart chart = compare::EcdfChart(result.ecdf, "branin", 2);
    EXPECT_EQ(chart.y.scale, charts::Scale::Linear);
    ASSERT_EQ(chart.series.size(), 2u);
    const charts::Series& mig1 = chart.series[1];
    EXPECT_EQ(mig1.name, "Mig1");
    // Budgets 1, 2, 3 (the largest budget of the comparison). Mig1's two runs reach, of the 51
    // targets 1e2 .. 1e-8, those at or above gap 1 and 3 after trial 1 (11 and 8: 10^(2-k/5) >= 1
    // for k <= 10, >= 3 for k <= 7) and every target (51) with gap 0 after trial 2.
    EXPECT_EQ(mig1.x, (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(mig1.y.size(), 3u);
    EXPECT_DOUBLE_EQ(mig1.y[0], (11.0 + 8.0) / 102.0);
    EXPECT_DOUBLE_EQ(mig1.y[1], (11.0 + 51.0) / 102.0);
    EXPECT_DOUBLE_EQ(mig1.y[2], mig1.y[1]);

    // Over every function: Bayes on ackley (gap 39 at best: 3 targets, 1e2 .. 10^1.6 = 39.8)
    // joins Bayes's three branin runs.
    const charts::Chart all = compare::EcdfChart(result.ecdf, "all", 0);
    ASSERT_EQ(all.series.size(), 2u);
    EXPECT_EQ(all.title, "Visos funkcijos");
    const charts::Chart branin = compare::EcdfChart(result.ecdf, "branin", 2);
    EXPECT_DOUBLE_EQ(all.series[0].y.back(), (branin.series[0].y.back() * 153.0 + 3.0) / 204.0);
}

TEST(ComparisonCurves, FixedBudgetBoxesAreTheSummaryGapsAndTheFloorTakesGapsOfZero)
{
    const compare::ComparisonResult result =
        compare::Summarise(HandMadeRuns(), [](const std::string&, int, int) { return 1.0; });
    const charts::Chart chart = compare::FixedBudgetChart(result, "branin", 2);
    ASSERT_EQ(chart.boxes.size(), 2u);
    EXPECT_EQ(chart.x.scale, charts::Scale::Category);
    EXPECT_TRUE(chart.floorLabel);
    // Mig1's final gaps 1 and 0.
    const charts::Box& mig1 = chart.boxes[1];
    EXPECT_EQ(mig1.name, "Mig1");
    EXPECT_EQ(mig1.lowest, 0.0);
    EXPECT_EQ(mig1.median, 0.5);
    EXPECT_EQ(mig1.highest, 1.0);
    EXPECT_EQ(chart.title, "Branin (2), po 3 bandymų");
}

compare::Runtime Ran(int trials, bool success) { return {trials, success}; }

TEST(ComparisonBootstrap, PercentilesInterpolateAsCocoDoesAndTheIntervalRepeats)
{
    // Position p n - 0.5: the 10th of four values is the first, the 50th halfway between the
    // second and the third; an infinite neighbour within half a place wins.
    const std::vector<double> four = {1, 2, 4, 8};
    EXPECT_EQ(compare::Percentile(four, 10), 1.0);
    EXPECT_EQ(compare::Percentile(four, 50), 3.0);
    EXPECT_EQ(compare::Percentile(four, 90), 8.0);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(compare::Percentile({1, 2, inf, inf}, 60), inf);
    EXPECT_DOUBLE_EQ(compare::Percentile({1, 2, inf, inf}, 35), 1.9);

    // Every run alike: every resample has the same ERT.
    const std::vector<compare::Runtime> same(5, Ran(40, true));
    const compare::Interval fixed = compare::ErtInterval(same, "x");
    EXPECT_EQ(fixed.low, 40.0);
    EXPECT_EQ(fixed.high, 40.0);

    // One success in ten: most resamples hold none (ERT infinite), so the 90th percentile is
    // infinite; the interval holds the ERT itself and is the same for the same key.
    std::vector<compare::Runtime> rare(9, Ran(100, false));
    rare.push_back(Ran(10, true));
    const compare::Interval wide = compare::ErtInterval(rare, "bayes/branin/2/1e-2");
    EXPECT_EQ(wide.high, inf);
    EXPECT_LE(wide.low, compare::ExpectedRunningTime(rare));
    EXPECT_GE(wide.low, 910.0 / 10.0);  // at best all ten drawn are the success
    const compare::Interval again = compare::ErtInterval(rare, "bayes/branin/2/1e-2");
    EXPECT_EQ(again.low, wide.low);
    // Another key draws other resamples.
    std::vector<compare::Runtime> mixed;
    for (int i = 0; i < 15; ++i)
        mixed.push_back(Ran(10 + 7 * i, i % 3 != 0));
    const compare::Interval a = compare::ErtInterval(mixed, "a"), b = compare::ErtInterval(mixed, "b");
    EXPECT_TRUE(a.low != b.low || a.high != b.high);
    EXPECT_LT(a.low, compare::ExpectedRunningTime(mixed));
    EXPECT_GT(a.high, compare::ExpectedRunningTime(mixed));
}

TEST(ComparisonCurves, ErtAgainstDimensionPoolsTheFunctionsOfEachDimWithItsInterval)
{
    std::vector<compare::RunRecord> runs;
    for (int dim : {5, 2})
        for (int r = 0; r < 4; ++r) {
            compare::RunRecord run;
            run.job = {Method::Mig1, "rastrigin", dim, r, 4, 0};
            // Gap 0 from trial 3 in runs 0..2; run 3 never gets below 2.
            run.best = {5, 3, r < 3 ? 0.0 : 2.0, r < 3 ? 0.0 : 2.0};
            run.values = run.best;
            runs.push_back(run);
        }
    const compare::ComparisonResult result =
        compare::Summarise(runs, [](const std::string&, int, int) { return 0.0; });
    const charts::Chart chart = compare::ErtDimensionChart(result, 0);
    ASSERT_EQ(chart.series.size(), 1u);
    const charts::Series& mig1 = chart.series[0];
    EXPECT_EQ(mig1.x, (std::vector<double>{2, 5}));
    // Three runs reach 1e-2 at trial 3, one never does in 4: (3 * 3 + 4) / 3.
    EXPECT_DOUBLE_EQ(mig1.y[0], 13.0 / 3.0);
    ASSERT_EQ(mig1.errorLow.size(), 2u);
    EXPECT_LE(mig1.errorLow[0], mig1.y[0]);
    EXPECT_GE(mig1.errorHigh[0], mig1.y[0]);
    EXPECT_EQ(chart.y.scale, charts::Scale::Log);
}

}  // namespace
}  // namespace sodrava
