/*
 * Checks four objective routines through plain function pointers, mostly by exact comparison. One
 * pair must equal 10 * cos(x0 + x1 + x2) and the other 10 * sin(x0 * x1 * x2), so both members of
 * a pair share their expected numbers. Further tests pin the argument limit at 2^63 and the
 * extended precision of the sum and the product.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/Task.h"

namespace sodrava {
namespace {

struct Routine {
    const char* name;
    Objective f;
};
const Routine kCosine[] = {{"Lpmin", LpminObjective}, {"Exkor", ExkorObjective}};
const Routine kSine[] = {{"Mig1", Mig1Objective}, {"Bayes", BayesObjective}};

struct Case {
    std::vector<double> x;
    double value;
};

void ExpectValues(const Routine (&routines)[2], const std::vector<Case>& cases)
{
    for (const Routine& r : routines)
        for (const Case& c : cases)
            EXPECT_EQ(r.f(c.x.data()), c.value) << r.name << " " << testing::PrintToString(c.x);
}

TEST(Objectives, WorkedValues)
{
    ExpectValues(kCosine, {{{0, 0, 0}, 10.0}, {{0.5, 0.5, 0.5}, 0.7073720166770291}});
    // These are 10 * sin(1) and 10 * sin(0.5), then three products with a zero factor. 2 * 0 * -3
    // is -0.0, which still compares equal to 0.0.
    ExpectValues(kSine, {{{1, 1, 1}, 8.414709848078965},
                         {{0.5, 1, 1}, 4.79425538604203},
                         {{0, 7, 3}, 0.0},
                         {{2, 0, -3}, 0.0},
                         {{2, 5, 0}, 0.0}});
}

TEST(Objectives, OnlyTheFirstThreeCoordinatesCount)
{
    const double a[] = {0.3, -1.2, 2.5, 4.0, -8.0};
    // A NaN that took part in the sum or product would make the result unequal to everything,
    // itself included.
    const double b[] = {0.3, -1.2, 2.5, 1e300, std::numeric_limits<double>::quiet_NaN()};
    for (const auto& r : {kCosine[0], kCosine[1], kSine[0], kSine[1]})
        EXPECT_EQ(r.f(a), r.f(b)) << r.name;
}

TEST(Objectives, ArgumentOf2To63OrMoreGivesZero)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The limit goes by magnitude and includes equality: 2^62 + 2^62 is exactly 2^63, and -2^63
    // counts too.
    ExpectValues(kCosine, {{{1e19, 0, 0}, 0.0},
                           {{-5e18, -5e18, 0}, 0.0},
                           {{0x1p62, 0x1p62, 0}, 0.0},
                           {{-0x1p63, 0, 0}, 0.0},
                           {{inf, 1, 1}, 0.0}});
    ExpectValues(kSine, {{{1e10, 1e9, 1}, 0.0}, {{-0x1p31, 0x1p32, 1}, 0.0}, {{inf, 1, 1}, 0.0}});
    // Just below the limit the argument is reduced: 2^63 - 1 is exact in extended precision.
    const double below[] = {0x1p63 - 1024, 1023, 0};
    // In double steps 2^63 - 1024 + 1023 would round up to 2^63 and give 0.
    EXPECT_NE(LpminObjective(below), 0.0);
}

TEST(Objectives, PartialSumAndProductStayInExtendedPrecision)
{
    // 2^53 + 1 + 1 is 2^53 + 2 in extended precision but 2^53 in double steps.
    const double sum[] = {0x1p53, 1, 1};
    const double exact[] = {0x1p53 + 2, 0, 0};
    EXPECT_EQ(LpminObjective(sum), LpminObjective(exact));
    EXPECT_NE(LpminObjective(sum), static_cast<double>(10.0L * std::cos(0x1p53L)));

    // (1 + 2^-30)^2 keeps its 2^-60 term, so the product is 2^40 + 2^11 + 2^-20.
    const double product[] = {1 + 0x1p-30, 1 + 0x1p-30, 0x1p40};
    EXPECT_EQ(Mig1Objective(product), static_cast<double>(10.0L * std::sin(0x1p40L + 0x1p11L + 0x1p-20L)));
    // This is the argument that remains when double steps drop the 2^-60 term.
    EXPECT_NE(Mig1Objective(product), static_cast<double>(10.0L * std::sin(0x1p40L + 0x1p11L)));
}

}  // namespace
}  // namespace sodrava
