/*
 * Checks the conversions between numbers and text: FormatNumber turns a double into a readout,
 * while ParseInteger and ParseReal read text back and answer with an optional that is empty when
 * the text is refused. The first tests are tables of cases walked by one loop, so a new rule is
 * usually a new row. Comparisons are exact, with no tolerance, which makes the last bit of a
 * parsed double matter. The closing test joins the two directions by parsing what FormatNumber has
 * just written with the same separator.
 */
#include "params/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sodrava {
namespace {

// One row: the double to format, the decimal separator to use and the exact text expected, byte
// for byte.
struct FormatCase {
    double value;
    char separator;
    const char* text;
};

TEST(FormatNumber, GeneralFormatWithFifteenDigits)
{
    // The notation follows the rounded value, not the stored one. 999999999999999.9 lies below
    // 1E15, but at 15 digits it rounds up to 1E15 and so leaves the plain range;
    // 9.9999999999999999e-6 rounds up to 1E-5 and so enters it.
    const FormatCase cases[] = {
        // The readouts' worked examples.
        {17960000000000000.0, '.', "1.796E16"},
        {1e-7, '.', "1E-7"},
        {8.414709848078965, '.', "8.41470984807897"},
        {8.414709848078965, ',', "8,41470984807897"},
        // Zero of either sign, integers, trailing zeros dropped.
        {0.0, '.', "0"},
        {-0.0, '.', "0"},
        {100.0, ',', "100"},
        {-2.5, ',', "-2,5"},
        {0.1, '.', "0.1"},
        // The plain range is 1E-5 <= |x| < 1E15.
        {1e-5, ',', "0,00001"},
        {-1.25e-5, '.', "-0.0000125"},
        {9.99999e-6, '.', "9.99999E-6"},
        {999999999999999.0, '.', "999999999999999"},
        {1e15, '.', "1E15"},
        {-1.5e15, ',', "-1,5E15"},
        // Rounding to 15 digits carries into the exponent before the notation is chosen.
        {999999999999999.9, '.', "1E15"},
        {9.9999999999999999e-6, '.', "0.00001"},
        {123456789012345678.0, '.', "1.23456789012346E17"},
        // Extremes: no leading zeros in the exponent, its sign only when negative.
        {1e-300, '.', "1E-300"},
        {std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), ',', "4,94065645841247E-324"},
        {std::numeric_limits<double>::infinity(), '.', "INF"},
        {-std::numeric_limits<double>::infinity(), '.', "-INF"},
        {std::nan(""), '.', "NAN"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the expected text is streamed to tell
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.separator), c.text) << c.text;
}

TEST(ParseInteger, KeySyntax)
{
    // A sign goes with decimal digits only, and hexadecimal stops at 7FFFFFFF, so 0xFFFFFFFF is
    // refused instead of wrapping to -1. Leading zeros neither mean octal nor count towards a
    // length limit. The lowest int is written as -2147483647 - 1 because the literal 2147483648
    // does not fit a 32-bit int before the minus is applied.
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"20", 20},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"0000000000000000000000000000042", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"0x10", 16},
        {"0X1f", 31},
        {"$10", 16},
        {"$7FFFFFFF", 2147483647},
        // Outside 32 bits, or not the syntax: the reader's default.
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$80000000", std::nullopt},
        {"0xFFFFFFFF", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"0x0x1", std::nullopt},
        {"$-1", std::nullopt},
        {"-$10", std::nullopt},
        {"-0x10", std::nullopt},
    };
    // The quotes around the text make the blank in " 5" and "5 " visible in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseReal, AcceptsTheSyntaxInTheUsersSeparator)
{
    // Digits may be missing on one side of the separator or on both, so "," alone reads as 0.
    // Exponents too long for an int are accepted where the result is still clear: many leading
    // zeros before 2 give 1e2, and a zero mantissa stays 0 whatever its exponent.
    const struct {
        const char* text;
        char separator;
        double value;
    } cases[] = {
        {"0,5", ',', 0.5},
        {"0.5", '.', 0.5},
        {"0.5", ',', 0.5},  // a file written under a period locale
        {"-.25e1", ',', -2.5},
        {"  -1,5e+3  ", ',', -1500.0},
        {"+2E-2", ',', 0.02},
        {"5,", ',', 5.0},
        {",25", ',', 0.25},
        {",", ',', 0.0},
        {",E5", ',', 0.0},
        {"1e0000000000000000000000002", '.', 100.0},
        {"0,1000000000000000055511151231257827", ',', 0.1},
        {"1,7976931348623157E308", ',', std::numeric_limits<double>::max()},
        {"4,9406564584124654E-324", ',', std::numeric_limits<double>::denorm_min()},
        // Underflow is silent.
        {"1E-400", ',', 0.0},
        {"0e99999999999999999999", ',', 0.0},
    };
    for (const auto& c : cases) {
        const auto value = ParseReal(c.text, c.separator);
        // Stops the test here on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
    }
    // Negative zero keeps its sign, also after an underflow.
    EXPECT_TRUE(std::signbit(*ParseReal("-,", ',')));
    // -0.0 == 0.0 holds, so the equality check in the loop cannot see a lost sign; signbit can.
    EXPECT_TRUE(std::signbit(*ParseReal("-1E-400", ',')));
}

TEST(ParseReal, RefusesEverythingElse)
{
    // Overflow is refused although underflow is accepted as 0. The long row has well over 300
    // digits, so even its exponent of -1 leaves it too large for a double.
    const struct {
        const char* text;
        char separator;
    } cases[] = {
        {"1.2,3", ','},  // a period is taken beside a comma, but one separator only
        {"1,2.3", ','},
        {"1,5", '.'},
        {"", ','},
        {"   ", ','},
        {"+", ','},
        {"-", ','},
        {"E5", ','},
        {"1E", ','},
        {"1E+", ','},
        {"1,2,3", ','},
        {"1 000", ','},
        {"- 1", ','},
        {"\t1", ','},
        {"1\t", ','},
        {"0x10", '.'},
        {"inf", '.'},
        {"nan", '.'},
        {"1e5x", '.'},
        {"1E400", ','},  // no double holds it
        {"-1E400", ','},
        {"1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000e-1",
         '.'},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseReal(c.text, c.separator).has_value()) << '"' << c.text << '"';
}

TEST(ParseReal, ReadsBackEveryFormattedReadout)
{
    // These values need at most 15 significant digits, which is why they return unchanged. One
    // such as 8.414709848078965 would not: it is written as 8.41470984807897.
    const double values[] = {0.5, -1e-7, 17960000000000000.0, 123.25, -9.5e-300, 2.5e15};
    // An empty optional never equals a double, so a refused text fails the comparison without a
    // separate check.
    for (const double value : values)
        for (const char separator : {'.', ','})
            EXPECT_EQ(ParseReal(FormatNumber(value, separator), separator), value) << value;
}

}  // namespace
}  // namespace sodrava
