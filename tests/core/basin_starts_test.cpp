// The choice of the local phases' starts: a basin refined once is not refined again.
#include <gtest/gtest.h>

#include "methods/BasinStarts.h"

namespace sodrava::test {
namespace {

// Trials of two variables in the unit square, added one by one.
struct Trials {
    Trials()
    {
        trace.Lower = {0.0, 0.0};
        trace.Upper = {1.0, 1.0};
        trace.Points.Allocate(9, 2);
    }

    void Add(double x1, double x2, double value, bool global)
    {
        trace.Points[made][0] = x1;
        trace.Points[made][1] = x2;
        trace.Values.push_back(value);
        starts.Add(made++, global);
    }

    SearchTrace trace;
    BasinStarts starts{trace, 2};
    int made = 0;
};

TEST(BasinStarts, AStartNearTheBottomOfARefinedBasinIsNeverTaken)
{
    // With 10 global trials the basin distance is about 0.14 of a side.
    Trials t;
    t.Add(0.5, 0.5, 1.0, true);
    EXPECT_EQ(t.starts.Take(10), 0);
    t.Add(0.2, 0.2, -5.0, false);  // the bottom the local phase from trial 0 found
    t.Add(0.25, 0.2, -1.0, true);  // in that basin
    t.Add(0.9, 0.9, 0.5, true);    // worse, but alone
    EXPECT_EQ(t.starts.Take(10), 3);
    EXPECT_EQ(t.starts.Take(10), -1) << "each start is taken once";

    // At 1000 global trials the distance is about 0.02 of a side, less than trial 2's 0.05 from
    // the bottom: trial 2 was in a refined basin and stays out.
    t.Add(0.1, 0.9, 2.0, true);
    EXPECT_EQ(t.starts.Take(1000), 4);
    EXPECT_EQ(t.starts.Take(1000), -1);
}

TEST(BasinStarts, TheBestTrialComesFirstAndEqualValuesInTheirOrder)
{
    Trials t;
    t.Add(0.1, 0.1, 3.0, true);
    t.Add(0.9, 0.1, 1.0, true);
    t.Add(0.1, 0.9, 1.0, true);
    t.Add(0.9, 0.9, 2.0, false);  // a local trial is never a start
    for (const int expected : {1, 2, 0, -1})
        EXPECT_EQ(t.starts.Take(10), expected);
}

}  // namespace
}  // namespace sodrava::test
