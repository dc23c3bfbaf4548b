// The function a run minimises, chosen by "F" or by the batch tool's flags: the built-in ones by
// name give the method's own trials, the others are refused or taken as the run start says.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BatchRun.h"
#include "app/RunStart.h"
#include "functions/Catalogue.h"
#include "support/BatchSupport.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Settings are given without the section line, which is added here. The folder must outlive the
// run, so the batch is run before this returns. Flags go last, after the common arguments.
BatchResult Batch(const std::string& method, const std::string& settings,
                  std::vector<std::string> flags = {})
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + settings);
    std::vector<std::string> arguments = {"--method", method, "--config",
                                          (dir / "bkonfig.ini").string(), "--quiet"};
    arguments.insert(arguments.end(), flags.begin(), flags.end());
    return RunBatch(arguments);
}

// The function must be the one the method uses when none is chosen, otherwise the runs compared
// below would rightly differ.
struct SameTrialsCase {
    const char* golden;
    const char* method;
    const char* function;  // the built-in one of the method, by name
};

// GoogleTest finds this by argument lookup and shows the name in place of the struct's raw bytes.
void PrintTo(const SameTrialsCase& c, std::ostream* out) { *out << c.golden; }

class BuiltInByName : public ::testing::TestWithParam<SameTrialsCase> {};

TEST_P(BuiltInByName, MakesTheMethodsOwnTrialsBitForBit)
{
    const SameTrialsCase& c = GetParam();
    // Batch adds the section line itself, so it is cut off here by its length of 13 characters.
    // The golden settings must therefore begin with exactly that line.
    const std::string settings = ReadFile(GoldenFile(std::string(c.golden) + ".ini"))
                                     .substr(std::string("[Parametrai]\n").size());
    const BatchResult own = Batch(c.method, settings);
    // The key is appended as a new line, which relies on the settings ending in a newline.
    const BatchResult byKey = Batch(c.method, settings + "F=" + c.function + "\n");
    const BatchResult byFlag = Batch(c.method, settings, {"--function", c.function});
    ASSERT_EQ(own.code, 0) << own.err;
    // Guards the comparisons below against passing on two outputs that are equally empty or nearly
    // so.
    EXPECT_GT(Lines(own.out).size(), 20u);
    EXPECT_EQ(byKey.code, 0) << byKey.err;
    EXPECT_EQ(byKey.out, own.out);
    EXPECT_EQ(byFlag.out, own.out);
    // The best result is reported on the error stream even with --quiet, so it is compared as
    // well.
    EXPECT_EQ(byFlag.err, own.err);
}

// The test names come from the method, so a method may appear once in this table; a second case
// for it would repeat a name.
INSTANTIATE_TEST_SUITE_P(
    Goldens, BuiltInByName,
    ::testing::Values(SameTrialsCase{"mig1-n5", "mig1", "sin-product"},
                      SameTrialsCase{"bayes-it500", "bayes", "sin-product"},
                      SameTrialsCase{"lpmin-n4-uneven", "lpmin", "cos-sum"},
                      SameTrialsCase{"exkor-it2000", "exkor", "cos-sum"}),
    [](const auto& info) { return std::string(info.param.method); });

TEST(FunctionChoice, AnotherMethodsFunctionGivesItsValuesAtEveryTrial)
{
    // mig1 uses sin-product by default, so matching values prove that the flag replaced it. The
    // upper bounds of 2 for the first three variables are those the catalogue lists for cos-sum.
    const BatchResult result = Batch("mig1", "IT=300\nN=4\nXV1=2\nXV2=2\nXV3=2\n",
                                     {"--function", "cos-sum"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Csv csv = ParseCsv(result.out);
    // Trials run from 0 to IT, hence 301 for IT = 300.
    ASSERT_EQ(csv.rows.size(), 301u);
    // The coordinates start right after the value, so the row can be passed on as the point.
    // Bitwise agreement holds only if the CSV carries each double without loss.
    for (const std::vector<double>& row : csv.rows)
        EXPECT_TRUE(SameBits(row[0], LpminObjective(&row[1])));
}

TEST(FunctionChoice, CatalogueFunctionAtNTwoWithEveryMethod)
{
    // The methods' own functions need three variables, so N = 2 is possible here because the
    // settings name another function.
    for (const char* method : {"mig1", "lpmin", "bayes", "exkor"}) {
        const BatchResult result =
            Batch(method, "IT=200\nLT=5\nN=2\nXZ1=-5\nXV1=10\nXZ2=0\nXV2=15\nF=branin\n");
        ASSERT_EQ(result.code, 0) << method << ": " << result.err;
        const Csv csv = ParseCsv(result.out);
        EXPECT_EQ(csv.header, "trial,value,x1,x2");
        ASSERT_FALSE(csv.rows.empty());
        for (const std::vector<double>& row : csv.rows)
            EXPECT_TRUE(SameBits(row[0], Branin(&row[1], 2))) << method;
        // Every method comes within reach of one of Branin's three minima.
        const BestLine best = ParseBest(Lines(result.err).back());
        // The minimum is about 0.398. The bound is loose on purpose of the short run: it asks for
        // a point near a minimum, not for convergence.
        EXPECT_LT(best.value, 5.0) << method;
    }
}

// The message is searched for as a part of the error output, so a case may give just the portion
// that matters to it.
struct RefusalCase {
    const char* name;
    const char* method;
    const char* settings;
    std::vector<std::string> flags;
    const char* message;  // what the error line holds
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class FunctionRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(FunctionRefusal, EndsTheRunBeforeItsFirstTrial)
{
    const RefusalCase& c = GetParam();
    const BatchResult result = Batch(c.method, c.settings, c.flags);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");  // no CSV: the run did not begin
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
}

// The cases fix who is named when N is too small: the method if no function was chosen or N is
// below the method's own minimum of 2, and the function if a chosen one needs more. UnknownFlag
// shows that the flag overrides a valid F and that names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, FunctionRefusal,
    ::testing::Values(
        RefusalCase{"UnknownName", "mig1", "F=hartman3\n", {},
                    "error: Nežinoma funkcija „hartman3“; galimos: cos-sum, sin-product, branin"},
        RefusalCase{"UnknownFlag", "mig1", "F=branin\n", {"--function", "Branin"},
                    "„Branin“; galimos: "},
        RefusalCase{"FewerVariablesThanTheFunction", "lpmin", "N=5\nF=hartmann6\n", {},
                    "error: Netinkamas kintamųjų skaičius N = 5: funkcijai hartmann6 leidžiama "
                    "ne mažiau kaip 6."},
        RefusalCase{"OwnFunctionAtNTwo", "bayes", "N=2\n", {},
                    "N = 2: metodui Bayes leidžiama ne mažiau kaip 3."},
        RefusalCase{"OwnFunctionNamedAtNTwo", "exkor", "N=2\n", {"--function", "cos-sum"},
                    "N = 2: funkcijai cos-sum leidžiama ne mažiau kaip 3."},
        RefusalCase{"AnyFunctionAtNOne", "mig1", "N=1\nF=rastrigin\n", {},
                    "N = 1: metodui Mig1 leidžiama ne mažiau kaip 2."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FunctionChoice, TheRunStartNamesTheFunctionInTheTrace)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=10\nN=3\nF=hartmann3\n");
    const ConfigFile config(dir / "bkonfig.ini", '.');
    SearchTrace trace;
    MainFields fields;
    RecordingView view{&trace};
    RunContext context{trace, view, config, GoldenFile("nrfile.txt")};
    StartRun(Method::Mig1, context, fields);
    EXPECT_EQ(trace.FunctionTitle, "Hartmann 3");
    EXPECT_EQ(trace.FStar, -3.862779787332663);
    // IT = 10 gives trials 0 to 10.
    EXPECT_EQ(trace.TrialCount, 11);
    // The run's objective lived as long as the run only.
    EXPECT_EQ(context.objective, nullptr);

    // A fresh trace is needed, or the title and minimum set by the first run could be mistaken for
    // those of the second.
    SearchTrace own;
    RecordingView ownView{&own};
    // No such file is written, so the settings fall back to their defaults and no function is
    // chosen.
    const ConfigFile none(dir / "missing.ini", '.');
    RunContext ownContext{own, ownView, none, GoldenFile("nrfile.txt")};
    StartRun(Method::Mig1, ownContext, fields);
    EXPECT_EQ(own.FunctionTitle, "");
    EXPECT_FALSE(own.FStar);
}

// FT holds text that is no number, and the run must succeed because a catalogue function does not
// use it.
TEST(FunctionChoice, TimeLimitIsReadOnlyForAProgram)
{
    // A time limit that is not a number fails no other run.
    const BatchResult result = Batch("mig1", "IT=5\nF=branin\nFT=soon\n");
    EXPECT_EQ(result.code, 0) << result.err;
}

TEST(FunctionList, PrintsOneTabSeparatedLinePerCatalogueFunction)
{
    TempDir dir;
    // N and FI matter here because the minimum printed for some functions depends on the number of
    // variables or on the instance.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=4\nFI=2\n");
    const BatchResult result = RunBatch({"--list-functions", "--config",
                                         (dir / "bkonfig.ini").string()});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), Catalogue().size());
    // The fields are the name, the number of variables, the lower and upper bounds, the minimum
    // and the title.
    EXPECT_EQ(lines[0], "cos-sum\t3\t0,0,0\t2,2,2\t-10\tcos-sum");
    EXPECT_EQ(lines[2], "branin\t2\t-5,0\t10,15\t0.39788735772973838\tBranin");
    EXPECT_EQ(lines[5], "hartmann3\t3\t0,0,0\t1,1,1\t-3.8627797873326628\tHartmann 3");
    // A function for any number of variables shows "n" and one bound for all coordinates in place
    // of a list.
    EXPECT_EQ(lines[10], "rastrigin\tn\t-5.12\t5.12\t0\tRastrigin");
    // f* of an n-dimensional function at the N of the settings.
    EXPECT_EQ(lines[16], "styblinski-tang\tn\t-5\t5\t-156.66466281508568\tStyblinski-Tang");
    // A BBOB function's f* is that of the settings' instance (COCO's f_opt).
    EXPECT_EQ(lines[17 + 6], "bbob-f7\tn\t-5\t5\t35.350000000000001\tBBOB f7 Step ellipsoid");
    EXPECT_EQ(lines.back(), "bbob-f24\tn\t-5\t5\t93.299999999999997\tBBOB f24 Lunacek bi-Rastrigin");
    EXPECT_EQ(result.err, "");
}

TEST(FunctionList, WithoutSettingsTakesNThree)
{
    const BatchResult result = RunBatch({"--list-functions"});
    ASSERT_EQ(result.code, 0) << result.err;
    // This minimum grows in proportion to N, at about -39.166 per variable: -117.498 for three
    // here, against -156.665 for four above.
    EXPECT_EQ(Lines(result.out)[16],
              "styblinski-tang\tn\t-5\t5\t-117.49849711131426\tStyblinski-Tang");
    // Without FI the instance differs from the one chosen in the test above, so the same function
    // has 102.61 here and 93.3 there.
    EXPECT_EQ(Lines(result.out).back(),
              "bbob-f24\tn\t-5\t5\t102.61\tBBOB f24 Lunacek bi-Rastrigin");
}

TEST(FunctionFlags, ContradictionsAreWrongUsage)
{
    // The first three pairs each name two sources for the function, and the last leaves a flag
    // without its value.
    for (const std::vector<std::string>& flags :
         {std::vector<std::string>{"--formula", "x1", "--program", "cat"},
          std::vector<std::string>{"--function", "branin", "--formula", "x1"},
          std::vector<std::string>{"--program", "cat", "--function", "formula"},
          std::vector<std::string>{"--function"}}) {
        std::vector<std::string> arguments = {"--method", "mig1"};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        const BatchResult result = RunBatch(arguments);
        // Wrong usage ends with 2, apart from the 1 of a run that was understood but refused or
        // failed.
        EXPECT_EQ(result.code, 2) << testing::PrintToString(flags);
        EXPECT_NE(result.err.find("Usage:"), std::string::npos);
    }
}

}  // namespace
}  // namespace sodrava::test
