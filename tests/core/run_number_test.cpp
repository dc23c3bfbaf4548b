// Run numbers: run 0 is the classic run, run r >= 1 an independent one drawn from a state derived
// from the file's seeds, the same for the same r.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/LpTau.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// IT 12, LT 3, N 3 on [-1, 2] x [0, 4] x [5, 6], initial point (0.5, 1, 5.5).
constexpr double kLower[] = {-1, 0, 5}, kUpper[] = {2, 4, 6};
// The extra lines are appended at the end, so a text such as "R=1\n" still falls in the
// [Parametrai] section.
std::string Settings(const std::string& extra = "")
{
    return "[Parametrai]\nIT=12\nLT=3\nN=3\nXZ1=-1\nXZ2=0\nXZ3=5\nXV1=2\nXV2=4\nXV3=6\n"
           "XP1=0.5\nXP2=1\nXP3=5.5\n" + extra;
}

// Writes the settings, runs the batch program on them and parses its output as CSV. The settings
// file is overwritten by each call, so calls that share a directory have to follow one another. A
// failed run is reported here with its error text, not left to show up as odd trials.
Csv BatchTrials(const TempDir& dir, const std::string& method, const std::string& settings,
        std::vector<std::string> more = {})
{
    WriteFile(dir / "bkonfig.ini", settings);
    std::vector<std::string> arguments = {"--method", method, "--config",
                                          (dir / "bkonfig.ini").string(), "--quiet"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const BatchResult result = RunBatch(arguments);
    EXPECT_EQ(result.code, 0) << result.err;
    return ParseCsv(result.out);
}

bool SameTrials(const Csv& a, const Csv& b)
{
    // The row counts are compared first, because the loop indexes b by the rows of a.
    if (a.rows.size() != b.rows.size())
        return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        for (std::size_t k = 0; k < a.rows[i].size(); ++k)
            if (!SameBits(a.rows[i][k], b.rows[i][k]))
                return false;
    return true;
}

// The generator window of run r from the golden file's seeds.
std::vector<double> DerivedState(int run)
{
    SequenceData data;
    LoadRunSequenceData(data, GoldenFile("nrfile.txt"), run);
    return {std::begin(data.GeneratorState), std::end(data.GeneratorState)};
}

TEST(RunNumber, SplitMix64IsTheReferenceMixer)
{
    // The first output of the reference splitmix64 generator seeded with 0, and with 1.
    EXPECT_EQ(SplitMix64(0), 0xE220A8397B1DCDAFull);
    // This argument is the step that splitmix64 adds to its state, so the call gives the second
    // output of a generator that started at 0.
    EXPECT_EQ(SplitMix64(0x9E3779B97F4A7C15ull), 0x6E789E6AA1B965F4ull);
}

TEST(RunNumber, DerivedStateIsInTheUnitIntervalAndDiffersPerRun)
{
    SequenceData data;
    LoadSequenceData(data, GoldenFile("nrfile.txt"));
    const std::vector<double> file(std::begin(data.GeneratorState), std::end(data.GeneratorState));
    // Run 0 has to leave the seeds of the file exactly as they are. The tests of the classic run
    // rest on this.
    EXPECT_EQ(DerivedState(0), file);
    const std::vector<double> one = DerivedState(1);
    EXPECT_EQ(DerivedState(1), one);
    EXPECT_NE(DerivedState(2), one);
    for (int k = 0; k < 15; ++k) {
        EXPECT_GE(one[k], 0.0);
        EXPECT_LT(one[k], 1.0);
        // No seed may come through unchanged, or part of the new window would be shared with run
        // 0.
        EXPECT_NE(one[k], file[k]);
    }
    // A hand-made seed: u = (SplitMix64(bits(0.5) ^ SplitMix64(3 * 16 + 0)) >> 11) / 2^53.
    double state[15] = {0.5};
    DeriveGeneratorState(state, 3);
    // The shift leaves 53 bits, as many as a double holds. The conversion and the division are
    // therefore exact, and the largest possible result is 1 - 2^-53, still below 1.
    EXPECT_EQ(state[0],
              double(SplitMix64(0x3FE0000000000000ull ^ SplitMix64(48)) >> 11) * 0x1p-53);
}

TEST(RunNumber, RunZeroIsTheClassicRunForEveryMethod)
{
    TempDir dir;
    for (const char* method : {"mig1", "lpmin", "bayes", "exkor"}) {
        const Csv classic = BatchTrials(dir, method, Settings());
        EXPECT_TRUE(SameTrials(BatchTrials(dir, method, Settings("R=0\n")), classic)) << method;
        // The file asks for run 4 and the command line for run 0. The classic trials appear only
        // if the command line wins.
        EXPECT_TRUE(SameTrials(BatchTrials(dir, method, Settings("R=4\n"), {"--run", "0"}), classic))
            << method;
    }
}

TEST(RunNumber, EachRunRepeatsDiffersFromTheOthersAndStaysInTheBox)
{
    TempDir dir;
    for (const char* method : {"mig1", "lpmin", "bayes", "exkor"}) {
        const Csv classic = BatchTrials(dir, method, Settings());
        const Csv one = BatchTrials(dir, method, Settings("R=1\n"));
        // The run number must have the same effect whether it comes from the settings or from the
        // command line.
        EXPECT_TRUE(SameTrials(BatchTrials(dir, method, Settings(), {"--run", "1"}), one)) << method;
        EXPECT_FALSE(SameTrials(one, classic)) << method;
        EXPECT_FALSE(SameTrials(BatchTrials(dir, method, Settings("R=2\n")), one)) << method;
        for (const auto& row : one.rows)
            for (int k = 0; k < 3; ++k) {
                // The coordinates start at column 1 of a row, hence the offset.
                EXPECT_GE(row[1 + k], kLower[k]) << method;
                EXPECT_LE(row[1 + k], kUpper[k]) << method;
            }
    }
}

// The first trial of run r is the first uniform point of the box drawn from r's state.
void ExpectFirstPointDrawnForRun(const Csv& trials, int run)
{
    // The state is rebuilt here from the same file and run number, so the expected point does not
    // depend on the batch program's output.
    SequenceData data;
    LoadRunSequenceData(data, GoldenFile("nrfile.txt"), run);
    double point[3];
    RandomPointInBox(data, point, kLower, kUpper, 3);
    // This stops only the helper, not the test that called it. It is needed before rows[0] is
    // read.
    ASSERT_FALSE(trials.rows.empty());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(SameBits(trials.rows[0][1 + k], point[k])) << k;
}

TEST(RunNumber, MigDrawsItsFirstPointFromTheDerivedState)
{
    TempDir dir;
    ExpectFirstPointDrawnForRun(BatchTrials(dir, "mig1", Settings("R=5\n")), 5);
}

TEST(RunNumber, LpminShiftsTheSequenceByDrawsFromTheDerivedState)
{
    TempDir dir;
    const Csv run = BatchTrials(dir, "lpmin", Settings("R=1\n"));
    SequenceData data;
    LoadRunSequenceData(data, GoldenFile("nrfile.txt"), 1);
    // The entries of a braced list are evaluated from left to right, so shift[0] is surely the
    // first draw. Arguments of a function call would not promise that order.
    const double shift[] = {UniformRandom(data), UniformRandom(data), UniformRandom(data)};
    ASSERT_GE(run.rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        double unit[3];
        LpTauPoint(data, unit, 3, i);
        for (int k = 0; k < 3; ++k) {
            // (u + s) mod 1, then into the box.
            const double u = std::fmod(unit[k] + shift[k], 1.0);
            // A small tolerance is used because the steps here may round differently from those of
            // the program.
            EXPECT_NEAR(run.rows[i][1 + k], kLower[k] + (kUpper[k] - kLower[k]) * u, 1e-12)
                << i << ' ' << k;
        }
    }
}

TEST(RunNumber, ExkorStartsFromAUniformPointOfTheBox)
{
    TempDir dir;
    const Csv classic = BatchTrials(dir, "exkor", Settings());
    ASSERT_FALSE(classic.rows.empty());
    // The classic run is checked first, to show that only a run number above 0 replaces the
    // initial point.
    EXPECT_EQ(classic.rows[0][1], 0.5);  // the initial point of the settings
    ExpectFirstPointDrawnForRun(BatchTrials(dir, "exkor", Settings("R=2\n")), 2);
}

TEST(RunNumber, NegativeRunsAreRefused)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", Settings("R=-1\n"));
    const BatchResult fromFile =
        RunBatch({"--method", "mig1", "--config", (dir / "bkonfig.ini").string(), "--quiet"});
    // Refused settings end with code 1, while a bad argument on the command line ends with code 2
    // below.
    EXPECT_EQ(fromFile.code, 1);
    EXPECT_NE(fromFile.err.find("Netinkamas paleidimo numeris R = -1"), std::string::npos)
        << fromFile.err;
    for (const char* bad : {"-1", "x", "1.5", ""}) {
        const BatchResult usage = RunBatch({"--method", "mig1", "--run", bad});
        EXPECT_EQ(usage.code, 2) << bad;
    }
}

}  // namespace
}  // namespace sodrava::test
