/*
 * Checks the vector helpers against small arrays worked out by hand, comparing doubles exactly
 * where the order of summing or the copied bits are part of the result. Equal values are settled
 * in favour of the highest index, and the ranking of variables follows the same rule. Influence is
 * computed from trial points and their values and then handed to the ranking, which overwrites its
 * input, so tests that still need the influences rank a copy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "numerics/VectorHelpers.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

TEST(R1mach, ConstantsAndNoBox)
{
    test::RecordingPresenter presenter;
    EXPECT_EQ(r1mach(1, &presenter), 0.0);
    EXPECT_EQ(r1mach(2, &presenter), 17960000000000000.0);
    EXPECT_EQ(r1mach(3, &presenter), 1E-8);
    EXPECT_EQ(r1mach(4, &presenter), 1E-8);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST(R1mach, OtherCasesShowTheBoxAndGiveZero)
{
    const MessageBox expected{"r1mach", "KLAIDA", MessageButtons::YesNoCancel, MessageIcon::None};
    // Values on both sides of the valid 1 to 4. A new presenter for each makes the count of one
    // box hold per call.
    for (int which : {5, 0, -1, 1000}) {
        test::RecordingPresenter presenter;
        EXPECT_EQ(r1mach(which, &presenter), 0.0) << which;
        ASSERT_EQ(presenter.boxes.size(), 1u) << which;
        EXPECT_EQ(presenter.boxes[0], expected);
    }
}

TEST(VectorDistance, WorkedExample)
{
    const double a[] = {3, 4};
    const double b[] = {0, 0};
    EXPECT_EQ(VectorDistance(a, b, 2), 5.0);
    EXPECT_EQ(VectorDistance(a, b, 1), 3.0);
}

TEST(VectorDistance, SumsFromTheLastCoordinate)
{
    // 2^54 first: each 1 added after it is lost. From the front the ones would add up to 8
    // and the root would be 2^27 + 2^-25.
    const double a[] = {1, 1, 1, 1, 1, 1, 1, 1, 0x1p27};
    const double b[9] = {};
    EXPECT_EQ(VectorDistance(a, b, 9), 0x1p27);
    // The same backward sum now meets the ones first: 8 + 2^54 is exact, and the root exceeds 2^27
    // by 8 / (2 * 2^27) = 2^-25, one step of a double at that size.
    const double reversed[] = {0x1p27, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(VectorDistance(reversed, b, 9), 0x1p27 + 0x1p-25);
}

TEST(CopyVector, CopiesBitForBit)
{
    const double source[] = {-0.0, std::numeric_limits<double>::quiet_NaN(), 1.5, 7};
    double destination[4] = {1, 1, 1, 1};
    CopyVector(destination, source, 3);
    // Comparing bytes is needed because NaN is unequal to itself and -0.0 equals 0.0.
    EXPECT_EQ(std::memcmp(destination, source, 3 * sizeof(double)), 0);
    EXPECT_EQ(destination[3], 1.0);
}

TEST(FillVector, WritesPositionsOneToN)
{
    double a[5] = {9, 9, 9, 9, 9};
    // Positions count from 1, so a[0] is left alone and an array needs n + 1 elements.
    FillVector(a, 3, 1.0);
    const double expected[] = {9, 1, 1, 1, 9};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(a[k], expected[k]) << k;
    // A zero or negative count writes nothing; any 2.0 in the array would show otherwise.
    FillVector(a, 0, 2.0);
    FillVector(a, -3, 2.0);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(a[k], expected[k]) << k;
}

struct IndexCase {
    std::vector<double> a;
    int expected;
};

TEST(IndexOfMin, NeverExaminesPositionZeroAndHighestAmongEqualsWins)
{
    // In {-9, 4} the smaller -9 is passed over and the answer is 1. With {-9} alone there is no
    // candidate and the result is 0.
    const IndexCase cases[] = {
        {{1, 5, 3, 3}, 3}, {{0, 5, 7}, 1}, {{-9, 4}, 1}, {{-9}, 0}, {{2, 1, 1, 1}, 3}, {{2, 1, 3, 4}, 1},
    };
    for (const IndexCase& c : cases) {
        // No valid index is -7, so a result that was never written is noticed.
        int k = -7;
        IndexOfMin(c.a.data(), static_cast<int>(c.a.size()), k);
        EXPECT_EQ(k, c.expected) << testing::PrintToString(c.a);
    }
}

TEST(IndexOfMax, ExaminesAllPositionsAndHighestAmongEqualsWins)
{
    // Unlike the minimum, position 0 takes part: {9, 2, 1} gives 0, while {9, 2, 9} gives 2
    // because the later equal value wins.
    const IndexCase cases[] = {
        {{9, 2, 9}, 2}, {{9, 2, 1}, 0}, {{4}, 0}, {{1, 7, 7, 2}, 2}, {{-1, -1, -1}, 2},
    };
    for (const IndexCase& c : cases) {
        int k = -7;
        IndexOfMax(c.a.data(), static_cast<int>(c.a.size()), k);
        EXPECT_EQ(k, c.expected) << testing::PrintToString(c.a);
    }
}

TEST(RankVariables, OrdersByDecreasingInfluenceAndClearsIt)
{
    struct Case {
        std::vector<double> influence;
        std::vector<int> ranks;
    };
    // ranks[k] is the variable in place k. For {0, 0, 2, 0} variable 2 comes first, then the equal
    // ones from the highest index down: 3, 1, 0.
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, {2, 1, 0}},
        {{0.1, 0.7, 0.3}, {1, 2, 0}},
        {{0, 0, 2, 0}, {2, 3, 1, 0}},
        {{1.0 / 6, 1.0 / 6}, {1, 0}},
    };
    // Taken by value because ranking overwrites the influences with -1, a value below any average
    // of squares.
    for (Case c : cases) {
        std::vector<int> rank(c.influence.size(), -5);
        RankVariables(c.influence.data(), rank.data(), static_cast<int>(rank.size()));
        EXPECT_EQ(rank, c.ranks);
        EXPECT_EQ(c.influence, std::vector<double>(rank.size(), -1.0));
    }
}

// Trials as rows of (x0, x1, value).
std::vector<double> Influence(const std::vector<std::vector<double>>& trials)
{
    // These pointers refer into the rows of trials, which must outlive the call. The value in the
    // third column is not a coordinate, hence the dimension 2 passed below.
    std::vector<const double*> points;
    std::vector<double> values;
    for (const auto& t : trials) {
        points.push_back(t.data());
        values.push_back(t[2]);
    }
    // The -9 start would spoil the sums if the function added to the array without setting it
    // first.
    std::vector<double> influence(2, -9.0);
    VariableInfluence(points.data(), values.data(), influence.data(), static_cast<int>(trials.size()), 2);
    return influence;
}

TEST(VariableInfluence, WorkedExampleGivesOneSixthForBoth)
{
    // The pair of trials 0 and 2 is one apart, so variable 1 weighs as much as variable 0.
    const std::vector<double> influence = Influence({{0, 0, 0}, {1, 0, 1}, {0, 1, 1}});
    EXPECT_EQ(influence, (std::vector<double>{1.0 / 6, 1.0 / 6}));
    std::vector<double> copy = influence;
    int rank[2];
    RankVariables(copy.data(), rank, 2);
    EXPECT_EQ(rank[0], 1);
    EXPECT_EQ(rank[1], 0);
}

TEST(VariableInfluence, DistinctInfluences)
{
    // Pairs: (0,1) slope 2 along x0; (0,2) slope 1 along x1; (1,2) 1/sqrt 2 along each.
    const std::vector<double> influence = Influence({{0, 0, 0}, {1, 0, 2}, {0, 1, 1}});
    // Squared slopes add up: 4 + 0.5 for variable 0 and 1 + 0.5 for variable 1. The square root of
    // 2 is rounded, so the comparison allows for it.
    EXPECT_DOUBLE_EQ(influence[0], 4.5 / 6);
    EXPECT_DOUBLE_EQ(influence[1], 1.5 / 6);
    std::vector<double> copy = influence;
    int rank[2];
    RankVariables(copy.data(), rank, 2);
    EXPECT_EQ(rank[0], 0);
    EXPECT_EQ(rank[1], 1);
}

TEST(VariableInfluence, SkipsClosePairsButStillDividesByAllOrderedPairs)
{
    struct Case {
        double offset;  // of trial 1 from trial 0 along x0
        bool counted;
    };
    // Pairs (0,2) and (1,2) give 1 and 16; the pair (0,1) gives 25 when it is counted.
    const Case cases[] = {{0.0, false}, {5e-9, false}, {1e-8, false}, {2e-8, true}};
    const double origin[] = {0, 0}, boundary[] = {1e-8, 0};
    // Squaring and taking the root could round away from 1e-8; this makes sure the third case sits
    // exactly on the limit.
    ASSERT_EQ(VectorDistance(origin, boundary, 2), 1e-8);  // the guard itself: skipped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::vector<double> influence = Influence({{0, 0, 0}, {c.offset, 0, 5}, {1, 0, 1}});
        // 25 + 1 + 16 = 42 with the close pair and 17 without it. The divisor stays 6 even when a
        // pair is skipped.
        EXPECT_DOUBLE_EQ(influence[0], (c.counted ? 42.0 : 17.0) / 6);
        // All three points share the same x1, so that variable gets nothing.
        EXPECT_EQ(influence[1], 0.0);
    }
}

}  // namespace
}  // namespace sodrava
