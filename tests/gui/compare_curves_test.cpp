#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/Summary.h"
#include "compare/window/ComparisonCharts.h"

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
    const ChartModel chart = ConvergenceChart(HandMadeRuns(), "branin", 2, {1.0, true});
    EXPECT_EQ(chart.yScale, ValueScale::LogGap);
    ASSERT_TRUE(chart.reference);
    EXPECT_EQ(chart.reference->value, 1.0);
    EXPECT_TRUE(chart.reference->known);
    ASSERT_EQ(chart.curves.size(), 2u);

    // t = 1: {2, 4, 8}: median 4, quartiles at index 0.5 and 1.5: 3 and 6.
    // t = 2: {2, 2, 8}: 2, 2, 5.   t = 3: {0.5, 1, 2}: 1, 0.75, 1.5.
    const ChartCurve& bayes = chart.curves[0];
    EXPECT_EQ(bayes.method, "Bayes");
    EXPECT_EQ(bayes.x, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(bayes.y, (std::vector<double>{4, 2, 1}));
    EXPECT_EQ(bayes.low, (std::vector<double>{3, 2, 0.75}));
    EXPECT_EQ(bayes.high, (std::vector<double>{6, 5, 1.5}));

    // t = 1: {1, 3}: 2, 1.5, 2.5.   t = 2: {1, 0}: 0.5, 0.25, 0.75.
    const ChartCurve& mig1 = chart.curves[1];
    EXPECT_EQ(mig1.method, "Mig1");
    EXPECT_EQ(mig1.x, (std::vector<double>{1, 2}));
    EXPECT_EQ(mig1.y, (std::vector<double>{2, 0.5}));
    EXPECT_EQ(mig1.low, (std::vector<double>{1.5, 0.25}));
    EXPECT_EQ(mig1.high, (std::vector<double>{2.5, 0.75}));

    // The median after the last trial is the summary's median final gap.
    const compare::ComparisonResult result =
        compare::Summarise(HandMadeRuns(), [](const std::string&, int) { return 1.0; });
    EXPECT_EQ(result.summary[0].method, "bayes");
    EXPECT_EQ(result.summary[0].gapMedian, bayes.y.back());
    EXPECT_EQ(result.summary[0].gapQ1, bayes.low.back());

    // A few ulps below f* is a gap of 0, as in the summary.
    const ChartModel below =
        ConvergenceChart({sodrava::Run("bayes", "branin", 0, {2, 1 - 2.2e-16})}, "branin", 2,
                         {1.0, true});
    ASSERT_EQ(below.curves.size(), 1u);
    EXPECT_EQ(below.curves[0].y, (std::vector<double>{1, 0}));

    const ChartModel none = ConvergenceChart(HandMadeRuns(), "rastrigin", 2, {0.0, false});
    EXPECT_TRUE(none.curves.empty());
    EXPECT_FALSE(none.reference->known);
}

TEST(ComparisonCurves, EcdfCurvesAreTheDistributionOfTheSummaryPerMethod)
{
    const compare::ComparisonResult result =
        compare::Summarise(HandMadeRuns(), [](const std::string&, int) { return 1.0; });
    const ChartModel chart = EcdfChart(result.ecdf, "branin", 2);
    EXPECT_EQ(chart.yScale, ValueScale::Fraction);
    ASSERT_EQ(chart.curves.size(), 2u);
    const ChartCurve& mig1 = chart.curves[1];
    EXPECT_EQ(mig1.method, "Mig1");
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
    const ChartModel all = EcdfChart(result.ecdf, "all", 0);
    ASSERT_EQ(all.curves.size(), 2u);
    EXPECT_EQ(all.title, "Visos funkcijos");
    const ChartModel branin = EcdfChart(result.ecdf, "branin", 2);
    EXPECT_DOUBLE_EQ(all.curves[0].y.back(), (branin.curves[0].y.back() * 153.0 + 3.0) / 204.0);
}

}  // namespace
}  // namespace sodrava
