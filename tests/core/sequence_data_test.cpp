/*
 * Checks how the number file is read into a table of 20 by 20 direction numbers and 15 generator
 * seeds, and how the generator then draws from those seeds. The fixture fills the table with a
 * marker before a load, so a test can tell what was written, what was zeroed and what was left
 * alone. Numbers are stored as they are read, so a load that fails on a bad number keeps what came
 * before it. The later tests need no file for the most part: they set the seeds by hand and
 * compare the draws with values worked out on paper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "numerics/Errors.h"
#include "numerics/SequenceData.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

constexpr double kMarker = 7.5;  // what an earlier load left

class SequenceDataTest : public ::testing::Test {
protected:
    // The loops run over the full size of the table, so row and column 20, which a load does not
    // write, get the marker too. Tests also call this directly between two loads, to keep the
    // second from passing on what the first left behind.
    void SetUp() override
    {
        for (int r = 0; r < SequenceData::kDirectionRows; ++r)
            for (int c = 0; c < SequenceData::kDirectionRows; ++c)
                data.SetDirection(r, c, kMarker);
        for (double& s : data.GeneratorState)
            s = kMarker;
    }

    // Lets an error of the loader escape, so a test that calls it directly fails if the contents
    // are refused. Tests that expect a refusal go through LoadError.
    void Load(const std::string& contents)
    {
        test::WriteFile(dir_ / "nrfile.txt", contents);
        LoadSequenceData(data, dir_ / "nrfile.txt");
    }

    // The error code of a failed load, or 0.
    int LoadError(const std::string& contents)
    {
        try {
            Load(contents);
        } catch (const IoError& e) {
            // The right side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), ExpectedText(e.Code()));
            return e.Code();
        }
        return 0;
    }

    // Holds only the codes that tests going through LoadError should meet. Any other code gives
    // "?", which fails the comparison of the texts.
    static std::string ExpectedText(int code)
    {
        switch (code) {
        case 2: return "File not found";
        case 5: return "File access denied";
        case 106: return "Invalid numeric input";
        default: return "?";
        }
    }

    // The 415 values in file order.
    std::vector<double> Values() const
    {
        // Position p of the result is the direction in row p / 20 and column p % 20 for p below
        // 400, and seed p - 400 from there on. The tests of short and broken files rely on this
        // order.
        std::vector<double> values;
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 20; ++c)
                values.push_back(data.Direction(r, c));
        for (double s : data.GeneratorState)
            values.push_back(s);
        return values;
    }

    // Consecutive whole numbers, one to a line. When they start at 1, the value at position p is p
    // + 1, so a shift by a single place shows at once.
    static std::string Numbers(int first, int count)
    {
        std::string text;
        for (int p = first; p < first + count; ++p)
            text += std::to_string(p) + "\n";
        return text;
    }

    test::TempDir dir_;
    SequenceData data;
};

TEST_F(SequenceDataTest, GoldenFileFillsTableInFileOrderAndLeavesRowAndColumn20)
{
    LoadSequenceData(data, SODRAVA_GOLDEN_DIR "/nrfile.txt");
    EXPECT_EQ(data.Direction(0, 0), 1.0);
    EXPECT_EQ(data.Direction(1, 1), 3.0);
    // Row 3, column 1 is the 62nd number of the file. It tells reading row by row from reading
    // column by column.
    EXPECT_EQ(data.Direction(3, 1), 15.0);
    EXPECT_EQ(data.Direction(19, 19), 512015.0);
    EXPECT_EQ(data.GeneratorState[0], 0.4523795535098186);
    EXPECT_EQ(data.GeneratorState[14], 0.6934384825412391);
    // Never written by a load: they keep what they held.
    EXPECT_EQ(data.Direction(20, 3), kMarker);
    EXPECT_EQ(data.Direction(3, 20), kMarker);
}

TEST_F(SequenceDataTest, LineStructureAndSeparatorsCarryNoMeaning)
{
    // The golden file is loaded once as it stands, to give the values that the rewritten text must
    // reproduce.
    const std::string golden = test::ReadFile(SODRAVA_GOLDEN_DIR "/nrfile.txt");
    LoadSequenceData(data, SODRAVA_GOLDEN_DIR "/nrfile.txt");
    const std::vector<double> expected = Values();

    // One line, with every kind of control character between the numbers.
    const std::string separators[] = {" ", "\t", "\r\n", std::string(1, '\0'), "\x01", "\x1f", " \v\f "};
    // Each space or newline of the file is replaced by the next separator of the list, in turn.
    // The zero byte is built with a count because a literal would end at it. Character 26 is not
    // in the list, since it ends the data.
    std::string oneLine;
    std::size_t s = 0;
    for (char c : golden)
        oneLine += (c == ' ' || c == '\n') ? separators[s++ % std::size(separators)] : std::string(1, c);
    // The table is marked again, so that the equality below can come only from the second load.
    SetUp();
    Load("\r\n\t  " + oneLine);
    EXPECT_EQ(Values(), expected);
}

TEST_F(SequenceDataTest, EmptyOrBlankFileLoadsZeros)
{
    // The last two texts begin with character 26, so they count as empty even when numbers follow
    // it.
    for (const std::string contents : {"", "  \r\n\t\n", "\x1a", "\x1a 1 2 3"}) {
        SCOPED_TRACE(testing::PrintToString(contents));
        SetUp();
        ASSERT_EQ(LoadError(contents), 0);
        EXPECT_EQ(Values(), std::vector<double>(415, 0.0));
        // With a window of zeros the sum is 0, and the 0 that is drawn goes back into the window.
        // The generator then stays at 0 without failing.
        EXPECT_EQ(UniformRandom(data), 0.0);
        EXPECT_EQ(UniformRandom(data), 0.0);
    }
}

TEST_F(SequenceDataTest, ShortFileZeroesWhatIsMissing)
{
    // 400 numbers fill exactly the direction table, so the missing part is the 15 seeds. They must
    // become 0 and not keep the marker.
    Load(Numbers(1, 400));
    const std::vector<double> values = Values();
    for (int p = 0; p < 400; ++p)
        ASSERT_EQ(values[p], p + 1.0) << p;
    for (int p = 400; p < 415; ++p)
        EXPECT_EQ(values[p], 0.0) << p;
}

// The literal is split after \x1a because the 3 would otherwise be read as a further digit of the
// hexadecimal escape.
TEST_F(SequenceDataTest, DataEndsAtCharacter26)
{
    // The mark ends a number like a separator, and nothing after it is read, not even a bad token.
    Load("1 2\x1a" "3 abc 4");
    const std::vector<double> values = Values();
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[1], 2.0);
    for (int p = 2; p < 415; ++p)
        ASSERT_EQ(values[p], 0.0) << p;
}

TEST_F(SequenceDataTest, NumbersPastThe415thAreNeverRead)
{
    // The text after the last number would be refused if it were read, and the error would fail
    // the test.
    Load(Numbers(1, 415) + "not a number");
    EXPECT_EQ(data.GeneratorState[14], 415.0);
}

TEST_F(SequenceDataTest, TokenSyntax)
{
    struct Case {
        std::string token;
        double value;  // NaN: invalid numeric input
    };
    // NaN marks the refused tokens. It compares unequal even to itself, so the loop has to ask
    // with isnan.
    const double bad = std::nan("");
    // The two ends of the range are treated differently. A number too small for a double becomes 0
    // and keeps its sign, while one too large is refused. 1.7976931348623157e308 is the largest
    // double and passes; the same number ending in 59 lies beyond it and fails.
    const Case cases[] = {
        {"1", 1.0},          {"-3", -3.0},       {"+2", 2.0},          {"0.5", 0.5},
        {"1.", 1.0},         {".5", 0.5},        {"-.5", -0.5},        {"+.25", 0.25},
        {"3E-2", 0.03},      {"3e-2", 0.03},     {"1e+3", 1000.0},     {"1.e2", 100.0},
        {"007", 7.0},        {"0.1", 0.1},       {"-0", -0.0},         {"1e-400", 0.0},      {"-1e-400", -0.0},
        {"4.9e-324", 4.9e-324},                  {"1.7976931348623157e308", 1.7976931348623157e308},
        {"0.0000000000000000000000000000000000000000000000000000001e-300", 0.0},
        {".", bad},          {"1e", bad},        {"1e+", bad},         {"e5", bad},
        {"+", bad},          {"-", bad},         {"--1", bad},         {"+-1", bad},
        {"1..2", bad},       {"1.2.3", bad},     {"abc", bad},         {"1,5", bad},
        {"0x10", bad},       {"$10", bad},       {"inf", bad},         {"nan", bad},
        {"1e400", bad},      {"-1e400", bad},    {"1.7976931348623159e308", bad},
        {"2.5x", bad},       {"\xc3\xa9", bad},  {"1e5.5", bad},       {"1\x7f", bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        SetUp();
        // The 9 that follows shows that the token ends where it should and that reading goes on
        // after it.
        const int code = LoadError(c.token + " 9");
        if (std::isnan(c.value)) {
            EXPECT_EQ(code, 106);
            // A bad first number must leave both cells untouched: nothing is stored for the token
            // itself, and the 9 is not reached.
            EXPECT_EQ(data.Direction(0, 0), kMarker);
            EXPECT_EQ(data.Direction(0, 1), kMarker);
        } else {
            ASSERT_EQ(code, 0);
            EXPECT_EQ(data.Direction(0, 0), c.value);
            // 0.0 and -0.0 compare equal, so the sign has to be checked apart to tell "-0" from
            // "0".
            EXPECT_EQ(std::signbit(data.Direction(0, 0)), std::signbit(c.value));
            EXPECT_EQ(data.Direction(0, 1), 9.0);
        }
    }
}

TEST_F(SequenceDataTest, NumberIsCutAfter64Characters)
{
    // The 65th character starts the next number.
    Load("1" + std::string(63, '0') + "25 3");
    // A 1 with 63 zeros fills the 64 characters exactly. The 25 that follows without a space
    // becomes a number of its own.
    EXPECT_EQ(data.Direction(0, 0), 1e63);
    EXPECT_EQ(data.Direction(0, 1), 25.0);
    EXPECT_EQ(data.Direction(0, 2), 3.0);

    SetUp();
    // Two full pieces and a rest without any separator, which shows that the count starts again
    // after a cut.
    Load(std::string(64, '0') + std::string(64, '1') + "5");
    EXPECT_EQ(data.Direction(0, 0), 0.0);
    EXPECT_EQ(data.Direction(0, 1), std::stod(std::string(64, '1')));
    EXPECT_EQ(data.Direction(0, 2), 5.0);

    // A cut that leaves "...e" behind is not a number.
    SetUp();
    // The 1, the 62 zeros and the e make 64 characters, so the exponent's digit is cut off.
    EXPECT_EQ(LoadError("1" + std::string(62, '0') + "e5"), 106);
}

TEST_F(SequenceDataTest, BadSeedKeepsLoadedDirectionsAndPreviousSeeds)
{
    // The bad token stands at position 400, the first seed. The 0.5 after it must not be stored
    // either.
    EXPECT_EQ(LoadError(Numbers(1, 400) + "abc 0.5\n"), 106);
    const std::vector<double> values = Values();
    for (int p = 0; p < 400; ++p)
        ASSERT_EQ(values[p], p + 1.0) << p;
    // The seeds keep the marker here, whereas a file that simply ends too early sets them to 0.
    for (int p = 400; p < 415; ++p)
        EXPECT_EQ(values[p], kMarker) << p;
}

TEST_F(SequenceDataTest, BadDirectionNumberStopsTheLoadThere)
{
    // 45 numbers, the bad token and 369 more make 415 in all, so the count is right and only the
    // token can cause the error.
    EXPECT_EQ(LoadError(Numbers(1, 45) + "1e\n" + Numbers(47, 369)), 106);
    const std::vector<double> values = Values();
    for (int p = 0; p < 45; ++p)
        ASSERT_EQ(values[p], p + 1.0) << p;
    for (int p = 45; p < 415; ++p)
        ASSERT_EQ(values[p], kMarker) << p;
}

TEST_F(SequenceDataTest, OpenAndReadFailuresCarryTheirCodes)
{
    // The expected text stands in each row because this test calls the loader directly, and code
    // 100 is not known to ExpectedText.
    struct Case {
        std::filesystem::path path;
        int code;
        const char* text;
    };
    // A plain file that a later row uses as if it were a directory. Such a path must be reported
    // as not found, while opening a real directory counts as access denied.
    test::WriteFile(dir_ / "plain", "1");
    std::filesystem::create_directory(dir_ / "folder");
    const Case cases[] = {
        {dir_ / "absent.txt", 2, "File not found"},
        {dir_ / "no-such-folder" / "nrfile.txt", 2, "File not found"},
        {dir_ / "plain" / "nrfile.txt", 2, "File not found"},
        {dir_ / "folder", 5, "File access denied"},
        {"/proc/self/mem", 100, "Disk read error"},  // opens, but reading address 0 fails
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            LoadSequenceData(data, c.path);
            ADD_FAILURE() << "no error";
        } catch (const IoError& e) {
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_STREQ(e.what(), c.text);
        }
        // The marker is not renewed between the rows, so this also shows that no earlier failure
        // has written to the table.
        EXPECT_EQ(data.Direction(0, 0), kMarker);
    }
}

TEST_F(SequenceDataTest, UnreadableFileIsAccessDenied)
{
    // Permission bits do not hold back root, so under that user the file would open and the test
    // would mean nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    test::WriteFile(dir_ / "locked.txt", "1 2 3");
    // The permissions are taken away only after the file has been written.
    std::filesystem::permissions(dir_ / "locked.txt", std::filesystem::perms::none);
    try {
        LoadSequenceData(data, dir_ / "locked.txt");
        ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), 5);
    }
}

TEST_F(SequenceDataTest, ArbitraryBytesNeverCrashTheLoader)
{
    // Mostly characters that belong to numbers, so many tokens are nearly valid. The zero byte is
    // appended separately because the literal would stop at it.
    const std::string alphabet = std::string("0123456789.eE+-abc \t\r\n\x1a\xff") + '\0';
    // The seed is fixed, and the standard defines the output of this generator exactly. A failing
    // round therefore comes back with the same bytes in the next run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        // Lengths go from 0 to 2999, so an empty file can occur as well.
        std::string contents(random() % 3000, ' ');
        for (char& c : contents)
            c = alphabet[random() % alphabet.size()];
        const int code = LoadError(contents);
        // Any bytes may lead only to a full load or to invalid numeric input. Another IoError code
        // fails here, and an exception of another type leaves the test.
        ASSERT_TRUE(code == 0 || code == 106) << code;
    }
    // A single number far longer than any buffer.
    ASSERT_EQ(LoadError(std::string(100000, '7')), 0);
    // The digits are cut into pieces of 64, and the first 415 pieces, 26560 characters, fill the
    // whole table. The rest is not needed.
    EXPECT_EQ(data.Direction(0, 0), std::stod(std::string(64, '7')));
}

TEST_F(SequenceDataTest, SequenceFilePathIsTheFileBesideTheExecutable)
{
    const std::filesystem::path path = SequenceFilePath();
    // On Linux this link leads to the running binary, so the expected folder does not depend on
    // the current directory.
    EXPECT_EQ(path, std::filesystem::read_symlink("/proc/self/exe").parent_path() / "nrfile.txt");
    // The bytes are compared before the values, so a stale copy is told apart from a fault in
    // loading.
    ASSERT_EQ(test::ReadFile(path), test::ReadFile(SODRAVA_NRFILE)) << "the build copies it there";
    LoadSequenceData(data, path);
    const std::vector<double> beside = Values();
    SetUp();
    LoadSequenceData(data, SODRAVA_NRFILE);
    EXPECT_EQ(beside, Values());
}

TEST_F(SequenceDataTest, ShippedFileHoldsSobolDirectionNumbersAndSeedsInUnitInterval)
{
    LoadSequenceData(data, SODRAVA_NRFILE);
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            const double v = data.Direction(r, c);
            ASSERT_EQ(v, std::trunc(v)) << r << "," << c;
            ASSERT_EQ(std::fmod(v, 2.0), 1.0) << r << "," << c;
            // Row r holds odd whole numbers below 2^(r+1). Row 0 can therefore hold only 1, and
            // row 3 goes up to 15.
            ASSERT_LT(v, std::ldexp(1.0, r + 1)) << r << "," << c;
        }
        EXPECT_EQ(data.Direction(r, 0), 1.0);
    }
    // Each number is twice the one before it, combined with that one by exclusive or: 10 ^ 5 = 15,
    // then 30 ^ 15 = 17.
    const double dimension1[] = {1, 3, 5, 15, 17, 51};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(data.Direction(r, 1), dimension1[r]);
    for (double s : data.GeneratorState) {
        EXPECT_GE(s, 0.0);
        EXPECT_LT(s, 1.0);
    }
    // The documented seeds: fractional parts of the square roots of the first 15 primes.
    const int primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
    // The comparison is exact, so the file must give enough digits to bring back the same double.
    // The first seed is the fraction of the square root of 2, about 0.41421356.
    for (int k = 0; k < 15; ++k)
        EXPECT_EQ(data.GeneratorState[k], std::fmod(std::sqrt(double(primes[k])), 1.0)) << k;

    // The reference traces were made with the same table (their seeds differ).
    SequenceData golden;
    LoadSequenceData(golden, SODRAVA_GOLDEN_DIR "/nrfile.txt");
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            ASSERT_EQ(golden.Direction(r, c), data.Direction(r, c)) << r << "," << c;
}

// --- the generator ---

void SetSeeds(SequenceData& data, std::initializer_list<double> seeds)
{
    // Fills the window from the oldest seed on. A list of more than 15 seeds would run past its
    // end, and a shorter one leaves the remaining seeds as they were.
    std::copy(seeds.begin(), seeds.end(), data.GeneratorState);
}

TEST(UniformRandom, SixteenthsSeedsGiveTheWorkedSequence)
{
    SequenceData data;
    for (int k = 0; k < 15; ++k)
        data.GeneratorState[k] = (k + 1) / 16.0;
    // A draw is the oldest seed plus the newest, less 1 when the sum is above 1. The first sum,
    // 1/16 + 15/16, is exactly 1 and stays 1. The second is 2/16 + 1 = 18/16 and gives 2/16. From
    // the 16th draw on, the window holds only numbers the generator made itself.
    const int expected[] = {16, 2, 5, 9, 14, 4, 11, 3, 12, 6, 1, 13, 10, 8, 7, 7, 9, 14, 7, 5};
    for (int step = 0; step < 20; ++step)
        EXPECT_EQ(UniformRandom(data), expected[step] / 16.0) << "step " << step;
}

TEST(UniformRandom, ShiftsTheWindowOldestFirst)
{
    SequenceData data;
    for (int k = 0; k < 15; ++k)
        data.GeneratorState[k] = k / 32.0;
    EXPECT_EQ(UniformRandom(data), 14 / 32.0);
    // The oldest seed drops out and the others move down one place. The new number then takes the
    // last place, where the next draw finds it as the newest.
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(data.GeneratorState[k], (k + 1) / 32.0);
    EXPECT_EQ(data.GeneratorState[14], 14 / 32.0);
}

TEST(UniformRandom, RoundsTheExtendedSumOnce)
{
    SequenceData data;
    // 0.5 + 2^-54 + 2^-65: extended rounding ties down to 0.5 + 2^-54, then to 0.5;
    // a plain double sum would give 0.5 + 2^-53.
    data.GeneratorState[0] = 0.5;
    data.GeneratorState[14] = 0x1p-54 + 0x1p-65;
    EXPECT_EQ(UniformRandom(data), 0.5);
}

TEST(UniformRandom, SubtractsOneOnlyOnce)
{
    SequenceData data;
    // Seeds outside [0, 1) are used unchanged.
    data.GeneratorState[0] = 0.75;
    data.GeneratorState[14] = 1.5;
    // The sum is 2.25. Taking off 1 until the result lies in the unit interval would give 0.25
    // instead.
    EXPECT_EQ(UniformRandom(data), 1.25);
}

TEST(RandomPointInBox, DrawsCoordinateZeroFirstAndOneDrawEach)
{
    SequenceData data;
    for (int k = 0; k < 15; ++k)
        data.GeneratorState[k] = (k + 1) / 16.0;
    // Draws: 1, 1/8, 5/16, 9/16.
    const double lower[] = {0.0, 2.0, 10.0};
    const double upper[] = {4.0, 2.0, 6.0};
    double point[3];
    RandomPointInBox(data, point, lower, upper, 3);
    // The first draw is exactly 1, so a point can lie on the upper bound itself.
    EXPECT_EQ(point[0], 4.0);
    EXPECT_EQ(point[1], 2.0);          // equal bounds still take a draw
    EXPECT_EQ(point[2], 10.0 - 1.25);  // reversed bounds: between them
    // The fourth number of the sequence comes next, so the three coordinates took exactly three
    // draws.
    EXPECT_EQ(UniformRandom(data), 9 / 16.0);
}

TEST(RandomPointInBox, EvaluatesInExtendedPrecisionAndRoundsOnce)
{
    SequenceData data;
    // u = 1/2; (2^53 + 3) / 2 - 3 = 2^52 - 1.5, while double steps would give 2^52 - 1.
    SetSeeds(data, {0.25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.25});
    // The width 2^53 + 3 does not fit in a double, which would round it to 2^53 + 4. The result
    // does fit, so an exact comparison is possible.
    const double lower[] = {-3.0};
    const double upper[] = {0x1p53};
    double point[1];
    RandomPointInBox(data, point, lower, upper, 1);
    EXPECT_EQ(point[0], 0x1p52 - 1.5);
}

TEST(RandomPointInBox, SameSeedsSamePoints)
{
    SequenceData data;
    const double lower[] = {-1, -2, -3, -4};
    const double upper[] = {1, 2, 3, 4};
    double first[4], second[4];
    LoadSequenceData(data, SODRAVA_NRFILE);
    for (int t = 0; t < 50; ++t)
        RandomPointInBox(data, first, lower, upper, 4);
    // Loading again puts the seeds back to their start. Without it the second series would go on
    // from where the first one ended.
    LoadSequenceData(data, SODRAVA_NRFILE);
    for (int t = 0; t < 50; ++t)
        RandomPointInBox(data, second, lower, upper, 4);
    // Only the 50th points are compared, byte for byte. By then 200 numbers have been drawn, and
    // since each goes back into the window, an early difference would tend to show here.
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GE(first[k], lower[k]);
        EXPECT_LE(first[k], upper[k]);
    }
}

}  // namespace
}  // namespace sodrava
