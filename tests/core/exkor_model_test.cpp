#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "methods/NormalCdf.h"
#include "methods/ExkorLimits.h"
#include "methods/ExkorModel.h"

namespace sodrava {
namespace {

TEST(ExkorLimits, MatchTheTableForTheLargeMachineConstant)
{
    const ExkorLimits limits = InitExkorLimits();
    EXPECT_NEAR(limits.HugeRoot, 134014924.542, 1e-3);
    EXPECT_NEAR(limits.LogHuge, 37.4269, 1e-4);
    EXPECT_EQ(limits.DecadeCount, 38);
    EXPECT_EQ(limits.ExpFloor, -76.0);
    EXPECT_EQ(limits.DecadeThird, 38.0 / 3.0);
    EXPECT_NEAR(limits.WidthMax / 4.64158883361e11, 1.0, 1e-11);
    EXPECT_NEAR(limits.ScaleMax / 4.64158883361e12, 1.0, 1e-11);
    EXPECT_NEAR(limits.ScaleMin / 2.15443469003e-13, 1.0, 1e-11);
    EXPECT_NEAR(limits.WidthMin / 2.15443469003e-12, 1.0, 1e-11);
    EXPECT_EQ(limits.Tiny, 1e-36);
}

TEST(EstimateScale, IsTheRootOfTheMeanSquaredSlopeOverTheSteps)
{
    const double X[] = {0.0, 1.0, 3.0};
    const double Y[] = {0.0, 2.0, 0.0};
    // (4/1 + 4/2) / 2 = 3
    EXPECT_DOUBLE_EQ(EstimateScale(X, Y, 3), std::sqrt(3.0));
}

TEST(EstimateScale, StoresTheRunningSumAsADoubleAfterEachTerm)
{
    // Terms 1, 2^-53, 2^-53, 2^-53: as a double the sum stays 1 (each addition ties to even), so
    // the result is exactly sqrt(1/4); an extended sum would round it up to 0.5 + 2^-53.
    const double step = std::ldexp(1.0, -26);
    const double X[] = {0.0, 1.0, 3.0, 5.0, 7.0};
    const double Y[] = {0.0, 1.0, 1.0 + step, 1.0 + 2 * step, 1.0 + 3 * step};
    EXPECT_EQ(EstimateScale(X, Y, 5), 0.5);
}

TEST(IntervalCandidate, EqualEndsGiveTheMidpoint)
{
    // Mean 1 and deviation s * sqrt(1/4) at the midpoint: the level 0 lies two deviations below.
    const IntervalChoice choice = IntervalCandidate(0.0, 1.0, 1.0, 1.0, 1.0, 0.0);
    EXPECT_EQ(choice.candidate, 0.5);
    EXPECT_EQ(choice.mark, -NormalCdf(-2.0));
}

TEST(IntervalCandidate, MovesTowardsTheLowerEnd)
{
    // x = (0 + 1 + (1 - 3) / 4) / 2 = 0.25, mean 1.5, deviation sqrt(0.75 * 0.25).
    const IntervalChoice choice = IntervalCandidate(0.0, 1.0, 1.0, 3.0, 1.0, 0.0);
    EXPECT_EQ(choice.candidate, 0.25);
    EXPECT_NEAR(choice.mark, -NormalCdf(-1.5 / std::sqrt(0.1875)), 1e-16);
}

class NoBetterProbabilityTest : public ::testing::Test {
protected:
    static constexpr int m = 4;  // points in slots 3..6; intervals 3..5, and 6 past the last
    static constexpr double best = 1.0;
    static constexpr double eps = 1e-6;
    const double expFloor = InitExkorLimits().ExpFloor;
    // A value next to the record and one far above it.
    std::array<double, 10> values{0.0, 0.0, 0.0, 1.0, 1.0, 1.001, 5.0, 1.0, 0.0, 0.0};
    std::array<double, 10> marks{};

    double Probability() const
    {
        return NoBetterProbability(values.data(), marks.data(), m, best, eps, expFloor);
    }
    // The factor 1 - exp(u) of interval j, to a relative 1e-9.
    double Factor(int j) const
    {
        const double u = -800.0 * (values[j + 1] - best + eps) * (values[j] - best + eps);
        return -std::expm1(u);
    }
    void ExpectProbability(double expected) const
    {
        EXPECT_NEAR(Probability() / expected, 1.0, 1e-9);
    }
};

TEST_F(NoBetterProbabilityTest, OnlyOpenIntervalsFromTheSecondOnCount)
{
    EXPECT_EQ(Probability(), 1.0);  // all marks 0: nothing open below zero
    marks[3] = -0.5;                // the leftmost interval never takes part
    EXPECT_EQ(Probability(), 1.0);
    marks[4] = 1.0;  // closed
    EXPECT_EQ(Probability(), 1.0);
    marks[4] = -0.5;
    ExpectProbability(Factor(4));
    EXPECT_LT(Probability(), 1e-5);
}

TEST_F(NoBetterProbabilityTest, TheIntervalPastTheLastPointCountsWhenItsMarkIsNegative)
{
    marks[6] = -0.5;  // the guard value past the last point lies at the record
    ExpectProbability(Factor(6));
    EXPECT_LT(Probability(), 1.0);
}

TEST_F(NoBetterProbabilityTest, ExponentsNotAboveTheFloorAreSkipped)
{
    marks[5] = -0.5;  // 1.001 and 5.0: u = -800 * 0.001001 * 4.000001, about -3.2
    ExpectProbability(Factor(5));
    values[6] = 200.0;  // u far below -76
    EXPECT_EQ(Probability(), 1.0);
}

TEST_F(NoBetterProbabilityTest, FactorsOfOpenIntervalsMultiply)
{
    marks[4] = -0.5;
    marks[5] = -0.5;
    ExpectProbability(Factor(5) * Factor(4));
}

TEST(ExkorModel, AspirationLevelAndExtendBeyond)
{
    EXPECT_EQ(AspirationLevel(1.0, 5.0), -1.0);
    EXPECT_EQ(AspirationLevel(2.0, 2.0), 2.0);
    EXPECT_EQ(ExtendBeyond(1.0, 0.0), 1.5);
    EXPECT_EQ(ExtendBeyond(0.0, 1.0), -0.5);
}

}  // namespace
}  // namespace sodrava
