/*
 * Checks LpTauPoint in two ways: against fractions worked by hand from small direction tables, and
 * bit for bit against the literal algorithm from the test support code. The literal side has tests
 * of its own, for its integer power and its digit count, so that the comparison rests on checked
 * ground. The comparisons run through ExpectSameAsLiteralEverywhere, which hands one point index
 * after another to ExpectSameAsLiteral, first with the loaded sequence file and then with a table
 * of unusual entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "support/LiteralLpTau.h"

namespace sodrava {
namespace {

TEST(IntegerPower, WorkedValues)
{
    struct Case {
        double base, exponent, expected;
    };
    // An exponent halfway between integers acts as the next integer away from zero: 2.5 gives 2^3
    // = 8 and -1.5 gives 2^-2 = 0.25.
    const Case cases[] = {
        {2, 0, 1},     {2, 3, 8},       {2, -2, 0.25},     {2, 20, 1048576},
        {2, 2.5, 8},   {2, -1.5, 0.25}, {3, -1, 1.0 / 3},  {-2, 3, -8},
        {10, 22, 1e22},
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::IntegerPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(LpTauPoint, RadicalInverseAndSecondDimension)
{
    SequenceData data;
    const double dimension1[] = {1, 3, 5, 15};
    for (int r = 0; r < 20; ++r)
        data.SetDirection(r, 0, 1);
    for (int r = 0; r < 4; ++r)
        data.SetDirection(r, 1, dimension1[r]);
    // Point i xors the rows whose bits are set in i + 1, row r giving direction / 2^(r+1). With
    // ones throughout, i = 2 sets rows 0 and 1: 8 xor 4 = 12.
    const double first[] = {8, 4, 12, 2, 10, 6, 14, 1};   // sixteenths
    // Directions 1, 3, 5, 15 give 8, 12, 10 and 15 sixteenths. For i = 5, i + 1 = 6 sets rows 1
    // and 2: 12 xor 10 = 6.
    const double second[] = {8, 12, 4, 10, 2, 6, 14, 15};
    for (int i = 0; i < 8; ++i) {
        double x[3];
        LpTauPoint(data, x, 3, i);
        EXPECT_EQ(x[0], first[i] / 16) << i;
        EXPECT_EQ(x[1], second[i] / 16) << i;
        EXPECT_EQ(x[2], 0.0) << i;
    }
}

TEST(LpTauPoint, FirstPointHalvesOddDirectionNumbers)
{
    SequenceData data;
    const double row0[] = {1, 2, 3, 0, 7, 4};
    for (int k = 0; k < 6; ++k)
        data.SetDirection(0, k, row0[k]);
    double x[6];
    LpTauPoint(data, x, 6, 0);
    // Point 0 reads row 0 alone and keeps the fraction of direction / 2, so 7 gives 3.5 and thus
    // 0.5, while 4 gives 2 and thus 0.
    const double expected[] = {0.5, 0, 0.5, 0, 0.5, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(x[k], expected[k]) << k;
}

TEST(LpTauPoint, EmptyTableGivesTheOrigin)
{
    SequenceData data;
    for (int i : {0, 1, 77, 15000}) {
        double x[21];
        LpTauPoint(data, x, 21, i);
        for (double v : x)
            ASSERT_EQ(v, 0.0) << i;
    }
}

TEST(LpTauPointInBox, MapsIntoTheBoxWithOneRounding)
{
    SequenceData data;
    data.SetDirection(0, 0, 1);
    data.SetDirection(0, 1, 1);
    data.SetDirection(0, 2, 1);
    // (2^53 + 3) / 2 - 3 = 2^52 - 1.5; rounding the difference first would give 2^52 - 1.
    const double lower[] = {-5, -3, 4};
    // The third pair has its bounds reversed: the width is -2 and the midpoint 4 - 1 = 3, so the
    // mapping must not insist on lower < upper.
    const double upper[] = {5, 0x1p53, 2};
    double x[3];
    LpTauPointInBox(data, x, lower, upper, 3, 0);
    EXPECT_EQ(x[0], 0.0);
    EXPECT_EQ(x[1], 0x1p52 - 1.5);
    EXPECT_EQ(x[2], 3.0);
}

// The digit count exceeds the bit length of i + 1 only at 524287 and from 1048573 on.
TEST(LiteralLpTau, DigitCountOffByOneCases)
{
    // Tries the smallest and the largest number of each bit length; the function takes the point
    // index, hence number - 1.
    for (int bits = 1; bits <= 20; ++bits) {
        for (std::int64_t number : {std::int64_t{1} << (bits - 1), (std::int64_t{1} << bits) - 1}) {
            const int expected = bits + (number == 524287 || number >= 1048573 ? 1 : 0);
            EXPECT_EQ(test::LiteralDigitCount(static_cast<int>(number - 1)), expected) << number;
        }
    }
    // The loop jumps from 524288 to 1048575, so these two pin the exact place where the count
    // becomes 21.
    EXPECT_EQ(test::LiteralDigitCount(1048572 - 1), 20);
    EXPECT_EQ(test::LiteralDigitCount(1048573 - 1), 21);
}

void ExpectSameAsLiteral(const SequenceData& data, int i)
{
    double fast[21], literal[21];
    LpTauPoint(data, fast, 21, i);
    test::LiteralLpTauPoint(data, literal, 21, i);
    // Comparing bytes also tells -0.0 from 0.0. A mismatch leaves this helper alone; the caller
    // still goes on to the next index.
    for (int k = 0; k < 21; ++k)
        ASSERT_EQ(std::memcmp(&fast[k], &literal[k], sizeof(double)), 0)
            << "i " << i << " dimension " << k << ": " << fast[k] << " vs " << literal[k];
}

void ExpectSameAsLiteralEverywhere(const SequenceData& data)
{
    for (int i = 0; i < 15001; ++i)
        ExpectSameAsLiteral(data, i);
    // Row m past the bit length (524287), the top of the table, and their neighbours.
    for (int number : {524286, 524287, 524288, 1048571, 1048572})
        ExpectSameAsLiteral(data, number - 1);
}

TEST(LpTauPoint, ClosedFormMatchesLiteralAlgorithmWithShippedFile)
{
    SequenceData data;
    LoadSequenceData(data, SODRAVA_NRFILE);
    ExpectSameAsLiteralEverywhere(data);
}

TEST(LpTauPoint, ClosedFormMatchesLiteralAlgorithmWithNonIntegerAndLargeDirections)
{
    SequenceData data;
    const double unusual[] = {
        0.0, 0.5, 0.999999, 1.0, 1.5, 2.75, 3.0000001, 6.0, 1e6 + 0.25,
        2147483647.0, 4294967297.0, 0x1p52 + 1, 0x1p53 - 1, 0x1p53, 1e17 + 24, 0x1p63 + 0x1p12,
        1e20, 1.5e30, 1e300, 1.7976931348623157e308, 5e-324, 1e-300, 123456.789, 1048575.5,
    };
    // The fixed seed and the standard's exact definition of this generator give the same table on
    // every run.
    std::mt19937_64 random(15001);
    for (int r = 0; r < 21; ++r) {
        for (int c = 0; c < 21; ++c) {
            // The lowest bit of the draw chooses the kind of entry and the rest supplies it; draw
            // >> 11 keeps 53 bits, which a double holds exactly.
            const std::uint64_t draw = random();
            // Half the entries from the table, the rest random doubles between 2^-20 and 2^70.
            data.SetDirection(
                r, c,
                draw % 2 == 0 ? unusual[(draw >> 1) % std::size(unusual)]
                              : std::ldexp(static_cast<double>(draw >> 11), static_cast<int>(draw % 91) - 73));
        }
    }
    ExpectSameAsLiteralEverywhere(data);
}

}  // namespace
}  // namespace sodrava
