/*
 * Checks the normal distribution function against known values, at its cut-offs, at the switch
 * between its two formulas, and along a fine sweep against the standard library's erfc.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "methods/NormalCdf.h"

namespace sodrava {
namespace {

TEST(NormalCdf, CentreIsExactlyOneHalf)
{
    EXPECT_EQ(NormalCdf(0.0), 0.5);
    EXPECT_EQ(NormalCdf(-0.0), 0.5);
}

TEST(NormalCdf, ValuesToTheGivenDigits)
{
    struct Case {
        double x, expected, tolerance;
    };
    // Each tolerance is half a unit of the last digit given: 7.62e-24 is good to 1e-26, hence
    // 5e-27.
    const Case cases[] = {
        {1.0, 0.84134474607, 5e-12},
        {-2.0, 0.0227501319477, 5e-14},
        {1.28, 0.899727432048, 5e-13},
        {-1.28, 0.100272567952, 5e-13},
        {-7.0, 1.2798e-12, 5e-17},
        {-10.0, 7.62e-24, 5e-27},
        {-18.66, 5.24e-78, 5e-81},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NormalCdf(c.x), c.expected, c.tolerance) << c.x;
    EXPECT_NEAR(1.0 - NormalCdf(7.0), 1.28e-12, 5e-15);
}

TEST(NormalCdf, CutOffs)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_LT(NormalCdf(7.0), 1.0);
    // The limits 7 and -18.66 are themselves still computed; the very next double outward gives
    // exactly 1 or 0.
    EXPECT_EQ(NormalCdf(std::nextafter(7.0, inf)), 1.0);
    EXPECT_EQ(NormalCdf(40.0), 1.0);
    EXPECT_EQ(NormalCdf(inf), 1.0);
    EXPECT_GT(NormalCdf(-18.66), 0.0);
    EXPECT_EQ(NormalCdf(std::nextafter(-18.66, -inf)), 0.0);
    EXPECT_EQ(NormalCdf(-40.0), 0.0);
    EXPECT_EQ(NormalCdf(-inf), 0.0);
}

TEST(NormalCdf, FormulasMeetAtTheSwitch)
{
    // 1.28 itself takes the central formula; its neighbour above takes the tail formula.
    for (double con : {1.28, -1.28}) {
        // Aiming at twice con steps away from zero for either sign.
        const double beyond = std::nextafter(con, con * 2);
        EXPECT_NEAR(NormalCdf(con), NormalCdf(beyond), 2e-11) << con;
    }
}

TEST(NormalCdf, FollowsTheNormalIntegralAndNeverDecreases)
{
    double previous = 0.0;
    // Relative accuracy in the far lower tail, absolute elsewhere.
    for (int step = -1866; step <= 800; ++step) {
        // Dividing an integer step avoids accumulated rounding, so the sweep starts at exactly the
        // double -18.66 and not beyond the cut-off.
        const double x = step / 100.0;
        const double p = NormalCdf(x);
        const long double exact = 0.5L * std::erfc(-static_cast<long double>(x) / std::sqrt(2.0L));
        ASSERT_GE(p, 0.0) << x;
        ASSERT_LE(p, 1.0) << x;
        ASSERT_NEAR(p, static_cast<double>(exact), 1e-9 * std::fmin(1.0, static_cast<double>(exact))) << x;
        // The slack of 1e-11 leaves room for the small step where the formulas change.
        ASSERT_GE(p, previous - 1e-11) << x;
        previous = p;
    }
}

}  // namespace
}  // namespace sodrava
