// The batch tool's --evaluate, --instance and --dim.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using test::BatchResult;
using test::Lines;
using test::TempDir;

// Runs the tool with --evaluate put before the given options and the text as its input. The vector
// is taken by value, so the insertion stays in this call.
BatchResult Evaluate(std::vector<std::string> arguments, const std::string& input)
{
    arguments.insert(arguments.begin(), "--evaluate");
    return test::RunBatch(arguments, '.', nullptr, input);
}

TEST(Evaluate, PrintsEachValueInItsShortestText)
{
    // Three lines, three ways to part two numbers: a comma, a space, and blanks round a comma with
    // a tab and a CRLF end.
    const BatchResult result =
        Evaluate({"--formula", "x1+x2", "--dim", "2"}, "1,2\n0.1 0.2\n  -1e300 ,\t1e300\r\n");
    ASSERT_EQ(result.code, 0) << result.err;
    // 0.1 + 0.2 needs all 17 digits to read back as the same double, while the whole sums 3 and 0
    // get no decimals.
    EXPECT_EQ(result.out, "3\n0.30000000000000004\n0\n");
    EXPECT_EQ(result.err, "");
}

TEST(Evaluate, GivesCocosValuesOfTheInstanceAndDimensionChosen)
{
    // Points of COCO's regression data: f1 instance 4 in 2-D, f24 instance 60 in 10-D.
    struct Case {
        const char* function;
        const char* instance;
        const char* dim;
        const char* point;
        double value;
    } cases[] = {
        {"bbob-f1", "4", "2", "0.5007232019739124 0.61129935810377722", -150.7898116225316},
        {"bbob-f24", "60", "10",
         "0.9862210297871723, -0.16524999013453587, 0.12599628293770215, 0.76991227069270074, "
         "0.030068781625675951, 0.36240473033837467, -0.063539713423306013, "
         "0.30594764190587048, 0.28186216198153791, -0.54492584703162938",
         -790.86151591829173},
    };
    // The points have no newline at the end and part their numbers differently, by a space or by a
    // comma and a space; a last line without its newline must still be evaluated.
    for (const Case& c : cases) {
        const BatchResult result = Evaluate(
            {"--function", c.function, "--instance", c.instance, "--dim", c.dim}, c.point);
        ASSERT_EQ(result.code, 0) << result.err;
        // The tolerance is relative: about 1.5e-7 for the value near -150.79 and 7.9e-7 for the
        // one near -790.86.
        EXPECT_NEAR(std::stod(result.out), c.value, 1e-9 * std::fabs(c.value)) << c.function;
    }
    // Another instance is another function.
    const BatchResult other = Evaluate({"--function", "bbob-f1", "--instance", "5", "--dim", "2"},
                                       "0.5007232019739124 0.61129935810377722");
    ASSERT_EQ(other.code, 0) << other.err;
    // The other instance must miss instance 4's value by more than 1, far beyond the 1.5e-7
    // allowed above, so rounding cannot pass for a change of instance.
    EXPECT_GT(std::fabs(std::stod(other.out) - -150.7898116225316), 1.0);
}

TEST(Evaluate, TakesTheFunctionAndInstanceOfTheSettings)
{
    TempDir dir;
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=2\nF=bbob-f1\nFI=4\n");
    // Neither --function nor --dim is given, so F, FI and N must come from the file. The point is
    // that of the f1 case above, hence the same value.
    const BatchResult result = Evaluate({"--config", (dir / "bkonfig.ini").string()},
                                        "0.5007232019739124 0.61129935810377722");
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NEAR(std::stod(result.out), -150.7898116225316, 1e-12);
}

TEST(Evaluate, ALineThatDoesNotReadEndsItNamingTheLine)
{
    // Lines count from 1 and an empty line is one with 0 numbers. The comma always separates here,
    // so "1,5 2" reads as 1, 5 and 2; a semicolon does not separate.
    const struct {
        const char* input;
        const char* message;
    } cases[] = {
        {"1 2\n1 2 3\n1 2\n", "sodrava-batch: line 2: 3 numbers, N is 2\n"},
        {"1,abc\n", "sodrava-batch: line 1: not a list of numbers\n"},
        {"1 2\n\n", "sodrava-batch: line 2: 0 numbers, N is 2\n"},
        {"1,5 2\n", "sodrava-batch: line 1: 3 numbers, N is 2\n"},
        {"1;2\n", "sodrava-batch: line 1: not a list of numbers\n"},
    };
    for (const auto& c : cases) {
        const BatchResult result = Evaluate({"--formula", "x1*x2", "--dim", "2"}, c.input);
        EXPECT_EQ(result.code, 2) << c.input;
        EXPECT_EQ(result.err, c.message) << c.input;
    }
}

TEST(Evaluate, RefusesWhatCannotBeEvaluated)
{
    // No function: wrong usage; a function that cannot take the N or instance: its error.
    EXPECT_EQ(Evaluate({}, "1 2 3\n").code, 2);
    // Even with a function named, --method does not go with --evaluate.
    EXPECT_EQ(Evaluate({"--method", "mig1", "--function", "branin"}, "").code, 2);
    const BatchResult one = Evaluate({"--function", "bbob-f3", "--dim", "1"}, "0\n");
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(one.err, "error: Netinkamas kintamųjų skaičius N = 1: funkcijai bbob-f3 leidžiama "
                       "nuo 2 iki 40.\n");
    // 10001 is the first instance past the upper limit. As a whole number it gets past the
    // option's own check, so the refusal is an error with code 1.
    const BatchResult instance =
        Evaluate({"--function", "bbob-f3", "--dim", "2", "--instance", "10001"}, "0 0\n");
    EXPECT_EQ(instance.code, 1);
    EXPECT_EQ(instance.err, "error: Netinkamas funkcijos egzempliorius FI = 10001: leidžiama nuo 1 "
                            "iki 10000.\n");
    // Zero, a negative, a word and a fraction are refused as wrong usage, code 2. The input is
    // empty, so the code cannot come from a bad line.
    for (const char* bad : {"0", "-1", "x", "2.5"}) {
        EXPECT_EQ(Evaluate({"--function", "bbob-f3", "--instance", bad}, "").code, 2) << bad;
        EXPECT_EQ(Evaluate({"--function", "bbob-f3", "--dim", bad}, "").code, 2) << bad;
    }
}

TEST(Dim, ARunOnACatalogueFunctionTakesItsBoxAtThatN)
{
    TempDir dir;
    // The settings disagree with the command line on purpose: N is 3 and the box of x1 is 0 to 1,
    // while --dim asks for 10.
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=3\nIT=30\nXZ1=0\nXV1=1\n");
    const BatchResult result =
        test::RunBatch({"--method", "mig1", "--function", "bbob-f8", "--dim", "10", "--config",
                        (dir / "bkonfig.ini").string(), "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;
    const test::Csv csv = test::ParseCsv(result.out);
    // The text after the header's last comma names the last coordinate, so x10 shows that --dim
    // won over N=3.
    EXPECT_EQ(csv.header.substr(csv.header.rfind(',') + 1), "x10");
    // Staying within 5 of zero would also hold in a 0 to 1 box, so at least one coordinate must
    // lie outside that range too. Column 0 is skipped, as the box limits only the coordinates.
    bool outsideUnitBox = false;
    for (const std::vector<double>& row : csv.rows)
        for (std::size_t i = 1; i < row.size(); ++i) {
            EXPECT_LE(std::fabs(row[i]), 5.0);
            outsideUnitBox = outsideUnitBox || row[i] < 0.0 || row[i] > 1.0;
        }
    EXPECT_TRUE(outsideUnitBox);
}

}  // namespace
}  // namespace sodrava
