#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "numerics/Errors.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "support/LiteralLpTau.h"

namespace sodrava {
namespace {

// LpTauPoint keeps the fractions it converted from the direction table; a rewrite of the table
// between two points, by a load or by SetDirection, must show in the very next point.
TEST(LpTauPoint, TableRewrittenBetweenTwoPointsShowsInTheNext)
{
    SequenceData data;
    struct Case {
        const char* what;
        int n;
        int i;  // the point after the rewrite; point i - 1 is made before it
        int row, column;
        double value;
    };
    const Case cases[] = {
        {"lowest row, three dimensions", 3, 7, 3, 1, 9.0},  // i + 1 = 8: row 3 only
        {"a high row that stays set", 20, 5001, 12, 19, 8191.0},
        {"fourth column, used by n = 4", 4, 100, 0, 3, 0.0},
        {"column 20, read by n = 21 only", 21, 4095, 12, 20, 1.0},
        {"a fraction that keeps the whole part", 20, 64, 6, 0, 1.5},
        {"minus zero for zero", 20, 1, 1, 5, -0.0},
        {"a huge entry", 20, 14999, 13, 7, 1e300},
        {"seventh column, the last one compared for n = 7", 7, 300, 2, 6, 0.0},
        {"fifteenth column, the last one compared for n = 15", 15, 1000, 3, 14, 0.0},
    };
    for (const Case& c : cases) {
        LoadSequenceData(data, SODRAVA_NRFILE);
        double before[21];
        LpTauPoint(data, before, c.n, c.i - 1);
        data.SetDirection(c.row, c.column, c.value);
        double point[21], literal[21];
        LpTauPoint(data, point, c.n, c.i);
        test::LiteralLpTauPoint(data, literal, c.n, c.i);
        for (int k = 0; k < c.n; ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(point[k]),
                      std::bit_cast<std::uint64_t>(literal[k]))
                << c.what << ": dimension " << k << ", " << point[k] << " vs " << literal[k];
    }
}

// Below 2^21 the whole part of an entry lies in its high half, from 2^21 on it reaches the low
// half; a rewrite of the low half alone must show exactly where it changes the whole part.
TEST(LpTauPoint, RewriteOfTheLowHalfOfAnEntryShowsWhereItReachesTheWholePart)
{
    SequenceData data;
    struct Case {
        const char* what;
        double before, after;
    };
    const Case cases[] = {
        {"2^20 + 1: the last whole bit still in the high half", 0x1p20, 0x1p20 + 1},
        {"2^21 + 1: the last whole bit in the low half", 0x1p21, 0x1p21 + 1},
        {"2^52 + 2: above 2^21 the whole part is all in the significand", 0x1p52, 0x1p52 + 2},
        {"a bit below the whole part", 5.0, 5.0 + 0x1p-30},
    };
    constexpr int n = 20, i = 101, row = 5, column = 4;  // i + 1 = 102 sets row 5
    for (const Case& c : cases) {
        LoadSequenceData(data, SODRAVA_NRFILE);
        data.SetDirection(row, column, c.before);
        double point[n], literal[n];
        LpTauPoint(data, point, n, i - 1);
        data.SetDirection(row, column, c.after);
        LpTauPoint(data, point, n, i);
        test::LiteralLpTauPoint(data, literal, n, i);
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(point[k]),
                      std::bit_cast<std::uint64_t>(literal[k]))
                << c.what << ": dimension " << k << ", " << point[k] << " vs " << literal[k];
    }
}

// Below 2^73 the low half can still hold the 2^20 bit, which only row 20 reads (i + 1 from 2^20
// on, past the literal algorithm's reach).
TEST(LpTauPoint, RewriteOfTheLowHalfShowsInRowTwentyUpTo2To73)
{
    SequenceData data;
    LoadSequenceData(data, SODRAVA_NRFILE);
    constexpr int i = (1 << 20) - 1;  // i + 1 = 2^20: row 20 alone
    double x[1];
    data.SetDirection(20, 0, 0x1p72);
    LpTauPoint(data, x, 1, i);
    EXPECT_EQ(x[0], 0.0);
    data.SetDirection(20, 0, 0x1p72 + 0x1p20);
    LpTauPoint(data, x, 1, i);
    EXPECT_EQ(x[0], 0.5);
}

TEST(LpTauPoint, ThreeDimensionsThenTwentyAfterAChangeInAColumnPastTheThird)
{
    SequenceData data;
    LoadSequenceData(data, SODRAVA_NRFILE);
    double x[21], literal[21];
    LpTauPoint(data, x, 3, 99);
    data.SetDirection(6, 15, 1.0);  // i + 1 = 101 sets row 6
    LpTauPoint(data, x, 20, 100);
    test::LiteralLpTauPoint(data, literal, 20, 100);
    EXPECT_EQ(x[15], literal[15]);
}

// Each run owns its table; points of two tables made in turn on one thread (and from a copy,
// or a table made anew where another one lay) are each their own table's.
TEST(LpTauPoint, TablesUsedInTurnOnOneThreadKeepTheirOwnPoints)
{
    SequenceData shipped;
    LoadSequenceData(shipped, SODRAVA_NRFILE);
    SequenceData changed = shipped;
    changed.SetDirection(2, 1, 1.0);
    SequenceData copy = changed;
    for (int i : {3, 4, 5, 11}) {  // i + 1 = 4 .. 6, 12: row 2 set
        for (const SequenceData* data : {&shipped, &changed, &copy, &shipped}) {
            double x[3], literal[3];
            LpTauPoint(*data, x, 3, i);
            test::LiteralLpTauPoint(*data, literal, 3, i);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(x[k], literal[k]) << "i " << i << " dimension " << k;
        }
    }
    double a[3], b[3];
    LpTauPoint(shipped, a, 3, 3);
    LpTauPoint(changed, b, 3, 3);
    EXPECT_NE(a[1], b[1]);
    for (int round = 0; round < 2; ++round) {
        auto fresh = std::make_unique<SequenceData>();
        if (round == 1)
            LoadSequenceData(*fresh, SODRAVA_NRFILE);
        double x[3];
        LpTauPoint(*fresh, x, 3, 0);
        EXPECT_EQ(x[0], round == 0 ? 0.0 : 0.5) << round;
    }
}

// Converting the whole table for a point must not raise what the point's own entries do not.
TEST(LpTauPoint, NonFiniteEntryOutsideThePointRaisesNothing)
{
    SequenceData data;
    LoadSequenceData(data, SODRAVA_NRFILE);
    data.SetDirection(0, 19, std::numeric_limits<double>::infinity());
    data.SetDirection(1, 19, std::numeric_limits<double>::quiet_NaN());
    // A new bit pattern in a row the point uses, so that the table is converted again.
    data.SetDirection(0, 3, data.Direction(0, 3) + 0.25);
    ClearFloatErrors();
    double x[3];
    LpTauPoint(data, x, 3, 2);
    EXPECT_NO_THROW(RaiseFloatErrors());
    EXPECT_EQ(x[0], 0.75);  // i + 1 = 3: 1/2 xor 1/4 in the first dimension (all ones)
}

}  // namespace
}  // namespace sodrava
