// Exkor through the batch tool: the reference traces to the last bit, and what its stderr says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Every "message:" line as text, then "best: INDEX VALUE" with the value as a double.
void ExpectSameStderr(const std::string& actual, const std::string& expected)
{
    const std::vector<std::string> got = Lines(actual);
    const std::vector<std::string> want = Lines(expected);
    // The loop below indexes got by the size of want, so unequal counts must end the helper here.
    ASSERT_EQ(got.size(), want.size()) << actual;
    // With equal sizes this also covers got, and back() needs a line in both.
    ASSERT_FALSE(want.empty());
    // The last line is left out because it is compared as parsed numbers, not as text.
    for (std::size_t i = 0; i + 1 < want.size(); ++i)
        EXPECT_EQ(got[i], want[i]);
    const BestLine gotBest = ParseBest(got.back());
    const BestLine wantBest = ParseBest(want.back());
    EXPECT_EQ(gotBest.index, wantBest.index);
    EXPECT_TRUE(SameBits(gotBest.value, wantBest.value)) << got.back();
}

// The parameter is the shared stem of three files: for "exkor-default" the .ini is the input, and
// the .csv and .stderr are the expected output.
class ExkorGoldenTrace : public ::testing::TestWithParam<const char*> {};

TEST_P(ExkorGoldenTrace, ReproducesEveryTrialBitForBit)
{
    const std::string name = GetParam();
    const BatchResult result =
        RunBatch({"--method", "exkor", "--config", GoldenFile(name + ".ini").string(), "--quiet"});
    ASSERT_EQ(result.code, 0) << result.err;

    const Csv got = ParseCsv(result.out);
    const Csv want = ParseCsv(ReadFile(GoldenFile(name + ".csv")));
    EXPECT_EQ(got.header, want.header);
    EXPECT_EQ(got.trials, want.trials);
    // Fatal, unlike the two checks above, because the loop indexes got.rows by the rows of want.
    ASSERT_EQ(got.rows.size(), want.rows.size());
    for (std::size_t t = 0; t < want.rows.size(); ++t) {
        ASSERT_EQ(got.rows[t].size(), want.rows[t].size()) << "trial " << t;
        // The first differing field ends the whole test, so a diverging trace gives one message
        // and stderr is not compared.
        for (std::size_t k = 0; k < want.rows[t].size(); ++k)
            ASSERT_TRUE(SameBits(got.rows[t][k], want.rows[t][k]))
                << "trial " << t << " field " << k << ": " << got.rows[t][k] << " instead of "
                << want.rows[t][k];
    }
    ExpectSameStderr(result.err, ReadFile(GoldenFile(name + ".stderr")));
}

INSTANTIATE_TEST_SUITE_P(References, ExkorGoldenTrace,
                         ::testing::Values("exkor-default", "exkor-it2000"), [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "exkor-default" becomes "exkordefault".
                             std::erase(name, '-');
                             return name;
                         });

class ExkorBatchTest : public ::testing::Test {
protected:
    // settings holds complete "KEY=value\n" lines for the one section. Runs within a test share
    // the file name, so each must write its settings before the tool starts.
    BatchResult Run(const std::string& settings, Objective objective = nullptr)
    {
        WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + settings);
        return RunBatch(
            {"--method", "exkor", "--config", (dir / "bkonfig.ini").string(), "--quiet"}, '.',
            objective);
    }
    TempDir dir;
};

double HugeBeyondX2(const double* x) { return x[1] > 0.9 ? 1e9 : ExkorObjective(x); }

TEST_F(ExkorBatchTest, AbortPrintsItsMessageAndTheEarliestRecord)
{
    const BatchResult result = Run("IT=1000\n", HugeBeyondX2);
    // An abort by the method still counts as a successful run; only the message on stderr tells of
    // it.
    ASSERT_EQ(result.code, 0) << result.err;
    const Csv csv = ParseCsv(result.out);
    ASSERT_FALSE(csv.rows.empty());
    EXPECT_EQ(csv.rows.back()[0], 1e9);  // the offending trial is in the trace

    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_EQ(lines[0], "message: ERROR: function value too large");
    // min_element returns the first of equal minima: values 3, 1, 1 give index 1, counted from
    // zero, so a later tie reported as best would fail.
    const auto smallest = std::min_element(
        csv.rows.begin(), csv.rows.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    const BestLine best = ParseBest(lines[1]);
    EXPECT_EQ(best.index, smallest - csv.rows.begin());
    EXPECT_EQ(best.value, (*smallest)[0]);
}

TEST_F(ExkorBatchTest, WarningsArePrintedOncePerSweepInOrder)
{
    // Equal values leave a range of zero width, for which a line search warns and makes no trial.
    const BatchResult result = Run("IT=200\nXZ2=0.5\nXV2=0.5\n");
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::string> lines = Lines(result.err);
    // At least two warnings and the closing best line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.back().starts_with("best: "));
    lines.pop_back();
    for (const std::string& line : lines)
        EXPECT_EQ(line, "message: WARNING: bounds are too small or too large");
    // A lower limit only, since a line search makes its grid and first main trial even when they
    // exceed the budget.
    EXPECT_GE(ParseCsv(result.out).rows.size(), 200u);
}

TEST_F(ExkorBatchTest, TwoIterationsAreTheFewestAccepted)
{
    // With IT = 1 the value plot's scale IT - 1 = 0 ended the run after LT + 2 trials.
    const BatchResult one = Run("IT=1\nLT=5\n");
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(Lines(one.err), std::vector<std::string>{"error: Netinkamas iteracijų skaičius IT = 1: "
                                                       "metodui Exkor leidžiama ne mažiau kaip 2."});
    EXPECT_EQ(one.out, "");
    const BatchResult two = Run("IT=2\nLT=5\n");
    EXPECT_EQ(two.code, 0) << two.err;
    // A line search with LT = 5 makes 5 grid trials and one main trial whatever its budget; with
    // one trial outside it that gives 7, although IT is 2.
    EXPECT_EQ(ParseCsv(two.out).rows.size(), 7u);
}

}  // namespace
}  // namespace sodrava::test
