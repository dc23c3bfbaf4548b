#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "compare/Statistics.h"

namespace sodrava::compare {
namespace {

TEST(CompareTargets, FiftyOneFromHundredToOneInHundredMillionWholePowersExact)
{
    const std::vector<double> targets = Targets();
    ASSERT_EQ(targets.size(), 51u);
    EXPECT_EQ(targets[0], 1e2);
    EXPECT_EQ(targets[10], 1.0);
    EXPECT_EQ(targets[20], 1e-2);
    EXPECT_EQ(targets[30], 1e-4);
    EXPECT_EQ(targets[40], 1e-6);
    EXPECT_EQ(targets[50], 1e-8);
    EXPECT_NEAR(targets[1], 63.0957344480193, 1e-12);  // 10^1.8
    EXPECT_NEAR(targets[48], 2.51188643150958e-8, 1e-20);  // 10^-7.6
    for (int k = 1; k < 51; ++k)
        EXPECT_LT(targets[k], targets[k - 1]);
}

TEST(CompareRuntime, FirstTrialWhoseBestGapReachesTheTargetCountedFromOne)
{
    // Best-so-far 5, 3, 3, 1.5, 1 with f* = 1: gaps 4, 2, 2, 0.5, 0.
    const std::vector<double> best = {5, 3, 3, 1.5, 1};
    struct Case {
        double target;
        int trials;
        bool success;
    };
    for (const Case& c : {Case{10, 1, true}, Case{4, 1, true}, Case{2, 2, true}, Case{1, 4, true},
                          Case{1e-8, 5, true}, Case{-1, 5, false}}) {
        const Runtime r = RuntimeToTarget(best, 1.0, c.target);
        EXPECT_EQ(r.trials, c.trials) << c.target;
        EXPECT_EQ(r.success, c.success) << c.target;
    }
    // A run that stopped early counts its trials made.
    EXPECT_EQ(RuntimeToTarget({9, 8}, 0.0, 1.0).trials, 2);
    EXPECT_FALSE(RuntimeToTarget({}, 0.0, 1.0).success);
}

TEST(CompareErt, AllTrialsOverSuccessesInfiniteWithout)
{
    // (10 + 20 + 30) / 2 successes.
    EXPECT_EQ(ExpectedRunningTime({{10, true}, {20, false}, {30, true}}), 30.0);
    EXPECT_EQ(ExpectedRunningTime({{4, true}, {6, true}}), 5.0);
    EXPECT_EQ(ExpectedRunningTime({{100, false}, {100, false}}),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(ExpectedRunningTime({}), std::numeric_limits<double>::infinity());
}

TEST(CompareQuantile, NumpyLinearInterpolationBetweenOrderStatistics)
{
    // numpy.quantile([1, 2, 3, 4], [.25, .5, .75]) = [1.75, 2.5, 3.25]; order does not matter.
    EXPECT_EQ(*Quantile({3, 1, 4, 2}, 0.25), 1.75);
    EXPECT_EQ(*Quantile({3, 1, 4, 2}, 0.5), 2.5);
    EXPECT_EQ(*Quantile({3, 1, 4, 2}, 0.75), 3.25);
    // Odd count: the order statistics themselves.
    EXPECT_EQ(*Quantile({5, 1, 4, 2, 3}, 0.25), 2.0);
    EXPECT_EQ(*Quantile({5, 1, 4, 2, 3}, 0.5), 3.0);
    EXPECT_EQ(*Quantile({5, 1, 4, 2, 3}, 0.75), 4.0);
    EXPECT_EQ(*Quantile({5, 1, 4, 2, 3}, 0.0), 1.0);
    EXPECT_EQ(*Quantile({5, 1, 4, 2, 3}, 1.0), 5.0);
    EXPECT_EQ(*Quantile({7}, 0.75), 7.0);
    EXPECT_EQ(*Quantile({1, 10}, 0.5), 5.5);
    // Past the middle numpy interpolates from the upper end: 0.7 - 0.6 * 0.25, not 0.1 + 0.6 * 0.75.
    EXPECT_EQ(*Quantile({0.1, 0.7}, 0.75), 0.7 - (0.7 - 0.1) * 0.25);
    EXPECT_EQ(*Quantile({0.1, 0.7}, 0.25), 0.1 + (0.7 - 0.1) * 0.25);
    // Equal values stay exactly that value.
    EXPECT_EQ(*Quantile({0.3, 0.3, 0.3}, 0.4), 0.3);
    EXPECT_FALSE(Quantile({}, 0.5).has_value());
}

TEST(CompareEcdf, BudgetsTwentyPerDecadeEachOnceEndingAtTheBudget)
{
    EXPECT_EQ(EcdfBudgets(10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(EcdfBudgets(1), (std::vector<int>{1}));
    EXPECT_EQ(EcdfBudgets(3), (std::vector<int>{1, 2, 3}));
    const std::vector<int> budgets = EcdfBudgets(2000);
    ASSERT_GE(budgets.size(), 3u);
    EXPECT_EQ(budgets[budgets.size() - 2], 1995);  // round(10^3.3)
    EXPECT_EQ(budgets.back(), 2000);
    for (std::size_t i = 1; i < budgets.size(); ++i)
        EXPECT_LT(budgets[i - 1], budgets[i]);
    EXPECT_TRUE(EcdfBudgets(0).empty());
}

TEST(CompareEcdf, FractionOfPairsReachedWithinTheBudget)
{
    const std::vector<Runtime> pairs = {{3, true}, {5, true}, {5, false}, {2, false}};
    EXPECT_EQ(EcdfFraction(pairs, 2), 0.0);  // the unsuccessful 2 does not count
    EXPECT_EQ(EcdfFraction(pairs, 3), 0.25);
    EXPECT_EQ(EcdfFraction(pairs, 5), 0.5);
    EXPECT_EQ(EcdfFraction(pairs, 100), 0.5);
    EXPECT_EQ(EcdfFraction({}, 100), 0.0);
}

TEST(CompareMannWhitney, SeparatedSamplesWithoutTies)
{
    // Ranks of a: 1, 2, 3, so U_a = 6 - 3*4/2 = 0 and U_b = 9; mean 4.5, variance 9/12 * 7 = 5.25;
    // z = (9 - 4.5 - 0.5) / sqrt(5.25); scipy gives p = 0.0808556.
    const MannWhitney test = MannWhitneyU({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(test.u, 0.0);
    ASSERT_TRUE(test.z.has_value());
    EXPECT_NEAR(*test.z, 4.0 / std::sqrt(5.25), 1e-15);
    EXPECT_NEAR(test.p, std::erfc(4.0 / std::sqrt(5.25) / std::sqrt(2.0)), 1e-15);
    EXPECT_NEAR(test.p, 0.0808556, 1e-7);
    // The other way round: the same p, U of the first sample.
    const MannWhitney reversed = MannWhitneyU({4, 5, 6}, {1, 2, 3});
    EXPECT_EQ(reversed.u, 9.0);
    EXPECT_EQ(reversed.p, test.p);
}

TEST(CompareMannWhitney, TiesTakeMidRanksAndShrinkTheVariance)
{
    // Pooled 1(a) 2(a) 2(a) 2(b) 3(b) 3(b): ranks 1, 3, 3, 3, 5.5, 5.5; R_a = 7, U_a = 1, U_b = 8.
    // Ties 3 and 2: sum t^3 - t = 24 + 6 = 30; variance 9/12 * (7 - 30/30) = 4.5;
    // z = (8 - 4.5 - 0.5) / sqrt(4.5) = sqrt(2), so p = 2 (1 - Phi(sqrt 2)) = erfc(1).
    const MannWhitney test = MannWhitneyU({2, 1, 2}, {3, 2, 3});
    EXPECT_EQ(test.u, 1.0);
    ASSERT_TRUE(test.z.has_value());
    EXPECT_NEAR(*test.z, std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(test.p, std::erfc(1.0), 1e-15);
}

TEST(CompareMannWhitney, NoEvidenceGivesOne)
{
    // All tied: no variance.
    const MannWhitney tied = MannWhitneyU({1, 1}, {1, 1});
    EXPECT_EQ(tied.u, 2.0);
    EXPECT_FALSE(tied.z.has_value());
    EXPECT_EQ(tied.p, 1.0);
    // U at its mean: the continuity correction would give p > 1.
    const MannWhitney even = MannWhitneyU({1, 4}, {2, 3});
    EXPECT_EQ(even.u, 2.0);
    EXPECT_EQ(even.p, 1.0);
    EXPECT_EQ(MannWhitneyU({1, 2}, {}).p, 1.0);
    EXPECT_FALSE(MannWhitneyU({1, 2}, {}).z.has_value());
}

TEST(CompareHolm, StepDownKeepsTheOrderAndIsMonotone)
{
    // Sorted 0.01, 0.03, 0.04 times 3, 2, 1: 0.03, 0.06, 0.04 -> running maximum 0.03, 0.06, 0.06.
    const std::vector<double> adjusted = HolmCorrection({0.01, 0.04, 0.03});
    ASSERT_EQ(adjusted.size(), 3u);
    EXPECT_DOUBLE_EQ(adjusted[0], 0.03);
    EXPECT_DOUBLE_EQ(adjusted[1], 0.06);
    EXPECT_DOUBLE_EQ(adjusted[2], 0.06);
    // Capped at 1, and the cap carries down.
    EXPECT_EQ(HolmCorrection({0.6, 0.5}), (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(HolmCorrection({0.2}), (std::vector<double>{0.2}));
    EXPECT_TRUE(HolmCorrection({}).empty());
}

}  // namespace
}  // namespace sodrava::compare
