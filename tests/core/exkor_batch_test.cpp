// Exkor through the batch tool: what its stderr says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

class ExkorBatchTest : public ::testing::Test {
protected:
    // Settings given here write reals with a period, as in XZ2=0.5, to go with the '.' argument.
    BatchResult Run(const std::string& settings, Objective objective = nullptr)
    {
        WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + settings);
        return RunBatch(
            {"--method", "exkor", "--config", (dir / "bkonfig.ini").string(), "--quiet"}, '.',
            objective);
    }
    TempDir dir;
};

// Behaves like the usual objective until the second coordinate passes 0.9, then jumps to 1e9 to
// provoke the abort.
double HugeBeyondX2(const double* x) { return x[1] > 0.9 ? 1e9 : ExkorObjective(x); }

TEST_F(ExkorBatchTest, AbortPrintsItsMessageAndTheEarliestRecord)
{
    const BatchResult result = Run("IT=1000\n", HugeBeyondX2);
    // An aborted run still exits with 0; the abort is reported as a message.
    ASSERT_EQ(result.code, 0) << result.err;
    const Csv csv = ParseCsv(result.out);
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.rows.back()[0], 1e9);  // the offending trial is in the trace

    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_EQ(lines[0], "message: ERROR: function value too large");
    // With a strict comparison min_element returns the first of equal smallest values, so a tie
    // goes to the earliest trial.
    const auto smallest = std::min_element(
        csv.rows.begin(), csv.rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    const BestLine best = ParseBest(lines[1]);
    // The printed index counts from zero, matching the offset from the first row.
    EXPECT_EQ(best.index, smallest - csv.rows.begin());
    EXPECT_EQ(best.value, (*smallest)[0]);
}

TEST_F(ExkorBatchTest, WarningsArePrintedOncePerSweepInOrder)
{
    const BatchResult result = Run("IT=200\nXZ2=0.5\nXV2=0.5\n");
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> lines = Lines(result.err);
    // At least two warnings plus the closing best line, so the warning must repeat.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.back().starts_with("best: "));
    // With the best line removed, every remaining line has to be the warning.
    lines.pop_back();
    for (const std::string& line : lines)
        EXPECT_EQ(line, "message: WARNING: bounds are too small or too large");
    // IT=200 is checked as a lower bound on the trials, not as an exact count.
    EXPECT_GE(ParseCsv(result.out).rows.size(), 200u);
}

TEST_F(ExkorBatchTest, TwoIterationsAreTheFewestAccepted)
{
    // With IT = 1 the value plot's scale IT - 1 = 0 ended the run after LT + 2 trials.
    const BatchResult one = Run("IT=1\nLT=5\n");
    // The refusal comes with exit code 1 and nothing on stdout, not even part of a trace.
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(Lines(one.err), std::vector<std::string>{"error: Netinkamas iteracijų skaičius IT = 1: "
                                                       "metodui Exkor leidžiama ne mažiau kaip 2."});
    EXPECT_EQ(one.out, "");
    const BatchResult two = Run("IT=2\nLT=5\n");
    EXPECT_EQ(two.code, 0) << two.err;
    // The smallest accepted run gives LT + 2 = 5 + 2 = 7 trials.
    EXPECT_EQ(ParseCsv(two.out).rows.size(), 7u);
}

}  // namespace
}  // namespace sodrava::test
