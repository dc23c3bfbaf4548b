#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/Errors.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "support/LiteralLpTau.h"

namespace sodrava {
namespace {

// LpTauPoint keeps the fractions it converted from the direction table; a rewrite of the table
// between two points, by a load or by a direct write, must show in the very next point.
TEST(LpTauPoint, TableRewrittenBetweenTwoPointsShowsInTheNext)
{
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
    };
    for (const Case& c : cases) {
        LoadSequenceData(SODRAVA_NRFILE);
        double before[21];
        LpTauPoint(before, c.n, c.i - 1);
        sequenceData.DirectionNumbers[c.row][c.column] = c.value;
        double point[21], literal[21];
        LpTauPoint(point, c.n, c.i);
        test::LiteralLpTauPoint(literal, c.n, c.i);
        for (int k = 0; k < c.n; ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(point[k]),
                      std::bit_cast<std::uint64_t>(literal[k]))
                << c.what << ": dimension " << k << ", " << point[k] << " vs " << literal[k];
    }
}

TEST(LpTauPoint, ThreeDimensionsThenTwentyAfterAChangeInAColumnPastTheThird)
{
    LoadSequenceData(SODRAVA_NRFILE);
    double x[21], literal[21];
    LpTauPoint(x, 3, 99);
    sequenceData.DirectionNumbers[6][15] = 1.0;  // i + 1 = 101 sets row 6
    LpTauPoint(x, 20, 100);
    test::LiteralLpTauPoint(literal, 20, 100);
    EXPECT_EQ(x[15], literal[15]);
}

// Converting the whole table for a point must not raise what the point's own entries do not.
TEST(LpTauPoint, NonFiniteEntryOutsideThePointRaisesNothing)
{
    LoadSequenceData(SODRAVA_NRFILE);
    sequenceData.DirectionNumbers[0][19] = std::numeric_limits<double>::infinity();
    sequenceData.DirectionNumbers[1][19] = std::numeric_limits<double>::quiet_NaN();
    // A new bit pattern in a row the point uses, so that the table is converted again.
    sequenceData.DirectionNumbers[0][3] += 0.25;
    ClearFloatErrors();
    double x[3];
    LpTauPoint(x, 3, 2);
    EXPECT_NO_THROW(RaiseFloatErrors());
    EXPECT_EQ(x[0], 0.75);  // i + 1 = 3: 1/2 xor 1/4 in the first dimension (all ones)
}

}  // namespace
}  // namespace sodrava
