// The batch tool over the core: its headless view, its CSV and stderr, its usage and exit codes,
// and the built executable.
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/BatchRun.h"
#include "app/HeadlessView.h"
#include "app/ProgressBar.h"
#include "numerics/ShortestText.h"
#include "numerics/Task.h"
#include "params/NumberText.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// --- The headless view: the arithmetic of each plot operation in each method's variant ---

struct PlotCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in the suite and
    // hold just letters, digits or underscores.
    const char* name;
    Method method;
    // A plain function pointer, which the captureless lambdas below convert to. It gets the trace
    // as well, so that a case can spoil a bound or the budget just before it draws.
    void (*operation)(HeadlessView& view, SearchTrace& trace);
    const char* error;  // nullptr: the operation goes through
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures rather
// than the bytes of the struct.
void PrintTo(const PlotCase& c, std::ostream* out) { *out << c.name; }

// Values whose range is so small that (H - 10) / range overflows, unless the flat-range threshold
// of the variant replaces it by 1.
const double kTinyRange[] = {1e-310, 2e-310};

class HeadlessPlots : public ::testing::TestWithParam<PlotCase> {};

// Starts a run in the method's variant on a valid trace (three coordinates from 0 to 1, IT = 10),
// then performs one plot operation and compares the error text, or checks that nothing is thrown.
// The redraw cases change the trace after BeginRun and call an operation without arguments, so
// they pass only if the view reads the caller's trace and not a copy made at the start.
TEST_P(HeadlessPlots, FailWhereTheWindowWould)
{
    const PlotCase& c = GetParam();
    SearchTrace trace;
    trace.IT = 10;
    trace.N = 3;
    trace.Lower = {0, 0, 0};
    trace.Upper = {1, 1, 1};
    MainFields fields;
    HeadlessView view(trace, fields);
    view.BeginRun(c.method);
    if (c.error) {
        try {
            c.operation(view, trace);
            // FAIL records the failure and returns from the test, so the handler below sees
            // nothing but errors thrown by the operation itself.
            FAIL() << "no error";
        } catch (const FloatError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    } else {
        EXPECT_NO_THROW(c.operation(view, trace));
    }
}

// The same tiny values overflow in the value plot of Mig1 and are drawn flat in that of Exkor,
// while Exkor's minimum marker still overflows: the flat-range threshold belongs to a single
// operation of a variant, not to the whole method. When adding a case, choose the method and the
// operation together.
INSTANTIATE_TEST_SUITE_P(
    Variants, HeadlessPlots,
    ::testing::Values(
        PlotCase{"valuePlotOfMig1", Method::Mig1,
                 [](HeadlessView& v, SearchTrace&) { v.Isvesk_Reiksme(kTinyRange, 10, 1); },
                 "Floating point overflow"},
        PlotCase{"valuePlotOfExkorIsFlat", Method::Exkor,
                 [](HeadlessView& v, SearchTrace&) { v.Isvesk_Reiksme(kTinyRange, 10, 1); },
                 nullptr},
        PlotCase{"minimumMarkerOfExkor", Method::Exkor,
                 [](HeadlessView& v, SearchTrace&) { v.Isvesk_Min_Reiksme(kTinyRange, 10, 1); },
                 "Floating point overflow"},
        PlotCase{"valuePlotScaleZero", Method::Bayes,
                 [](HeadlessView& v, SearchTrace&) { v.Isvesk_Reiksme(kTinyRange, 0, 0); },
                 "Floating point division by zero"},
        PlotCase{"markerZeroSpan", Method::Mig1,
                 [](HeadlessView& v, SearchTrace& t) {
                     // Lower[0] is 0 too, so the span of the first coordinate becomes 0 - 0 = 0
                     // and dividing by it must raise the error.
                     t.Upper[0] = 0.0;
                     v.Isvesk_XProj(t.Lower.data(), t.Upper.data(), t.Lower.data(), 10, 0);
                 },
                 "Floating point division by zero"},
        PlotCase{"markerZeroSpanOfAnotherCoordinate", Method::Lpmin,
                 [](HeadlessView& v, SearchTrace& t) {
                     // Here the zero span is in the second coordinate while the first keeps 1 - 0
                     // = 1. No error is expected, as the marker depends on the span of the chosen
                     // coordinate alone.
                     t.Upper[1] = 0.0;
                     v.Isvesk_XProj(t.Lower.data(), t.Upper.data(), t.Lower.data(), 10, 0);
                 },
                 nullptr},
        PlotCase{"redrawZeroSpanIsWidened", Method::Bayes,
                 [](HeadlessView& v, SearchTrace& t) {
                     // The same zero span that stops the marker is accepted by the redraw, which
                     // widens it before dividing. The next case shows that a zero IT gets no such
                     // treatment.
                     t.Upper[0] = 0.0;
                     v.ComboBox1Change();
                 },
                 nullptr},
        PlotCase{"redrawScaleZero", Method::Bayes,
                 [](HeadlessView& v, SearchTrace& t) {
                     t.IT = 0;
                     v.ComboBox1Change();
                 },
                 "Floating point division by zero"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Whole runs ---

struct RunCase {
    const char* name;
    const char* method;
    const char* settings;
    // The decimal separator the run is given, standing in for the user's locale.
    char separator;
    int code;
    const char* lastLine;  // the last line of stderr, or its start for "best: "
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class BatchRuns : public ::testing::TestWithParam<RunCase> {};

// Runs the tool in process on a settings file holding just the lines of the case, then checks the
// exit code and the end of stderr. Earlier lines of stderr are not compared, so messages before
// the outcome don't fail a case.
TEST_P(BatchRuns, EndWithTheRunsOutcome)
{
    const RunCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", std::string("[Parametrai]\n") + c.settings);
    const BatchResult result =
        RunBatch({"--method", c.method, "--config", (dir / "bkonfig.ini").string()}, c.separator);
    EXPECT_EQ(result.code, c.code) << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    // Must be fatal: back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(c.lastLine)) << lines.back();
}

// The plot errors above reappear here as outcomes of whole runs. With bounds -1e308 and 1e308 each
// bound is a valid double, but the span 2e308 exceeds the largest one, about 1.797e308, hence the
// overflow. Equal bounds stop mig1 in the first coordinate but not in the second, and bayes widens
// them. For badReal just the start of the message is fixed, up to where the setting's name ends.
INSTANTIATE_TEST_SUITE_P(
    Settings, BatchRuns,
    ::testing::Values(
        RunCase{"mig1EqualBoundsOfTheChosenCoordinate", "mig1", "XZ1=0.5\nXV1=0.5\n", '.', 1,
                "error: Floating point division by zero"},
        RunCase{"mig1EqualBoundsElsewhere", "mig1", "XZ2=0.5\nXV2=0.5\n", '.', 0, "best: "},
        RunCase{"mig1SpanBeyondTheDoubles", "mig1", "XZ1=-1e308\nXV1=1e308\n", '.', 1,
                "error: Floating point overflow"},
        RunCase{"bayesWithoutBudget", "bayes", "IT=0\nLT=3\n", '.', 1,
                "error: Floating point division by zero"},
        RunCase{"bayesEqualBoundsAreRedrawn", "bayes", "XZ1=2\nXV1=2\n", '.', 0, "best: "},
        RunCase{"lpminRefused", "lpmin", "IT=2\n", '.', 1,
                "error: Netinkamas iteracijų skaičius IT = 2: metodui LPmin leidžiama nuo 3 iki "
                "15000."},
        RunCase{"badReal", "mig1", "XV3=1..2\n", '.', 1,
                "error: XV3 in "},
        RunCase{"periodUnderACommaSeparator", "mig1", "XZ1=0.5\n", ',', 0, "best: "},
        RunCase{"commaUnderACommaSeparator", "mig1", "XZ1=0,5\n", ',', 0, "best: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BatchRun, WritesEveryTrialAsShortestRealsWithAPeriod)
{
    TempDir dir;
    // Mixes both notations in one file, read with a comma as the user's separator: 0,5 and 1,25
    // beside 1e-7. IT=4 gives five trials, numbered 0 to 4, so the CSV has six lines with its
    // header.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=4\nN=4\nXZ1=0,5\nXV1=1,25\nXV4=1e-7\n");
    const BatchResult result =
        RunBatch({"--method", "mig1", "--config", (dir / "bkonfig.ini").string()}, ',');
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "trial,value,x1,x2,x3,x4");
    const Csv csv = ParseCsv(result.out);
    for (int t = 0; t < 5; ++t) {
        EXPECT_EQ(csv.trials[t], t);
        // The value followed by the four coordinates; the trial number is kept apart in
        // csv.trials. Fatal, because the checks below index into the row.
        ASSERT_EQ(csv.rows[t].size(), 5u);
        EXPECT_GE(csv.rows[t][1], 0.5);
        EXPECT_LE(csv.rows[t][1], 1.25);
        // Exact equality on purpose. The shortest text of a double reads back as the same double,
        // so the objective recomputed from the printed coordinates must match the printed value to
        // the last bit. Adding 1 skips the value at the front of the row.
        EXPECT_EQ(csv.rows[t][0], Mig1Objective(csv.rows[t].data() + 1));
        // Shortest form: what to_chars gives and no more digits.
        std::istringstream fields(lines[t + 1]);
        std::string field;
        // Drops the trial number, so the loop starts at the value column.
        std::getline(fields, field, ',');
        for (double value : csv.rows[t]) {
            std::getline(fields, field, ',');
            EXPECT_EQ(field, ShortestText(value));
        }
    }
    EXPECT_EQ(ShortestText(0.1), "0.1");
    EXPECT_EQ(ShortestText(10.0), "10");
    EXPECT_EQ(ShortestText(1e-7), "1e-07");
}

// Both runs share one process, so state that the first leaves behind and the second picks up would
// show as a difference in the CSV or in stderr.
TEST(BatchRun, TwoRunsGiveTheSameOutput)
{
    for (const char* method : {"mig1", "lpmin", "bayes"}) {
        const BatchResult first = RunBatch({"--method", method});
        const BatchResult second = RunBatch({"--method", method});
        ASSERT_EQ(first.code, 0) << first.err;
        EXPECT_EQ(first.out, second.out) << method;
        EXPECT_EQ(first.err, second.err) << method;
    }
}

TEST(BatchRun, ShowsTheRunsMessagesAndGoesOn)
{
    // Static, so the lambda can count without a capture. The reset below matters when the test is
    // repeated in one process, as the initial zero is set just once.
    static int calls;
    calls = 0;
    const BatchResult result = RunBatch({"--method", "bayes"}, '.', [](const double* x) {
        // The seventh evaluation fails. The six that returned before it match the six rows
        // expected below, and the run still ends with code 0 and a best.
        if (++calls == 7)
            throw std::bad_alloc();
        return BayesObjective(x);
    });
    EXPECT_EQ(result.code, 0);
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_EQ(lines[0], "message: Nepavyko isskirti atminties");
    EXPECT_TRUE(lines[1].starts_with("best: "));
    EXPECT_EQ(ParseCsv(result.out).rows.size(), 6u);
}

// Values above the methods' start value 1.796E16 never show as a best, yet a run made of them
// has one; LPmin's early end after one such trial says why it ended.
TEST(BatchRun, NamesTheBestOfTrialsThatNeverShowedAsBest)
{
    // At x1 = 0 this gives 2e15, well over the limit 1.796e14 named in the message, so LPmin stops
    // after trial 0.
    const BatchResult early = RunBatch({"--method", "lpmin", "--formula", "1e15*(2+x1)"});
    EXPECT_EQ(early.code, 0) << early.err;
    const Csv trials = ParseCsv(early.out);
    // Fatal, since the expected messages are built from the first row. Taking the value from the
    // CSV spares the test from knowing which x1 LPmin tries first.
    ASSERT_EQ(trials.rows.size(), 1u);
    EXPECT_EQ(Lines(early.err),
              (std::vector<std::string>{
                  "message: LPmin baigė paiešką po bandymo 0 (1 iš 20): jo reikšmės modulis " +
                      FormatNumber(trials.rows[0][0], '.') + " viršija ribą 179600000000000.",
                  "best: 0 " + ShortestText(trials.rows[0][0])}));

    // Each trial has the same value, 1e308, so this also settles ties: of 21 equal trials the best
    // is the first, trial 0.
    const BatchResult flat = RunBatch({"--method", "mig1", "--formula", "1e308 + 0*x1"});
    EXPECT_EQ(flat.code, 0) << flat.err;
    EXPECT_EQ(ParseCsv(flat.out).rows.size(), 21u);
    EXPECT_EQ(flat.err, "best: 0 1e+308\n");
}

// A library method that stops by its own rules says why, naming its last trial, before its best.
TEST(BatchRun, ALibraryMethodEndedBeforeItsBudgetSaysWhy)
{
    TempDir dir;
    // A budget far larger than a smooth quadratic in three variables needs, so the method
    // converges by its own rules first.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=500\nN=3\n");
    const BatchResult result =
        RunBatch({"--method", "nlopt-bobyqa", "--config", (dir / "bkonfig.ini").string(),
                  "--formula", "(x1-0.3)^2+(x2-0.6)^2+(x3-0.2)^2"});
    EXPECT_EQ(result.code, 0) << result.err;
    const int made = static_cast<int>(ParseCsv(result.out).rows.size());
    // Without an early end there would be no message to check, so a run that uses the whole budget
    // fails here.
    ASSERT_LT(made, 500);
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    // Trials count from 0, so the last one is one less than their number: 40 rows would read "po
    // bandymo 39 (40 iš 500)". The reason after the colon is left open.
    EXPECT_TRUE(lines[0].starts_with("message: NLopt baigė paiešką po bandymo " +
                                     std::to_string(made - 1) + " (" + std::to_string(made) +
                                     " iš 500): "))
        << lines[0];
    EXPECT_TRUE(lines[1].starts_with("best: "));
}

// With IT=0 the first value plot divides by zero, as in bayesWithoutBudget. The CSV must still
// come out, here as its header alone.
TEST(BatchRun, KeepsTheTrialsRecordedBeforeARunError)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=0\nLT=3\n");
    const BatchResult result =
        RunBatch({"--method", "bayes", "--config", (dir / "bkonfig.ini").string()});
    EXPECT_EQ(result.code, 1);
    // Trial 0 failed at its value plot before its point was stored.
    EXPECT_EQ(result.out, "trial,value,x1,x2,x3\n");
}

TEST(BatchRun, AMissingSequenceFileIsTheRunsError)
{
    const BatchResult result =
        RunBatch({"--method", "mig1", "--nrfile", GoldenFile("none.txt").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "error: File not found\n");
}

// Compares the file with the standard output of a second run, which relies on runs being
// repeatable. No ".part" file may remain beside the finished one.
TEST(BatchOutput, GoesToTheFileWhole)
{
    TempDir dir;
    const auto file = dir / "trials.csv";
    const BatchResult result = RunBatch({"--method", "mig1", "--output", file.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(file), RunBatch({"--method", "mig1"}).out);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

// N=2 makes the run end with code 1. The file from before must keep its contents, so the target
// can't be truncated until the run has been accepted.
TEST(BatchOutput, ARefusedRunLeavesAnEarlierFileAlone)
{
    TempDir dir;
    const auto file = dir / "trials.csv";
    WriteFile(file, "earlier results\n");
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=2\n");
    const BatchResult result = RunBatch({"--method", "mig1", "--output", file.string(),
                                         "--config", (dir / "bkonfig.ini").string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(ReadFile(file), "earlier results\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

// The parent folder doesn't exist. Comparing the whole of stderr also proves that no message or
// best line was printed besides the error.
TEST(BatchOutput, AnUnwritablePlaceFailsBeforeTheRun)
{
    TempDir dir;
    const auto file = dir / "no-folder" / "trials.csv";
    const BatchResult result = RunBatch({"--method", "mig1", "--output", file.string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err,
              "error: Unable to write to " + file.string() + ": No such file or directory\n");
}

// --- Usage ---

struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    // The text between the "sodrava-batch: " prefix and the usage text, without a line break.
    const char* problem;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// This class hides the function of the same name in the enclosing namespace, which is why calls to
// it are written sodrava::BatchUsage().
class BatchUsage : public ::testing::TestWithParam<UsageCase> {};

// Mistakes on the command line give code 2, while runs that fail give 1, so a script can tell them
// apart. Standard output stays empty, which keeps the usage text out of a redirected CSV.
TEST_P(BatchUsage, IsRefusedWithTheUsageText)
{
    const BatchResult result = RunBatch(GetParam().arguments);
    EXPECT_EQ(result.code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, std::string("sodrava-batch: ") + GetParam().problem + "\n" + sodrava::BatchUsage());
}

// In emptyValue the equals sign ends the option with nothing after it, and the following "--quiet"
// must not be taken as the value.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BatchUsage,
    ::testing::Values(UsageCase{"nothing", {}, "--method is required"},
                      UsageCase{"unknownMethod", {"--method", "simplex"}, "unknown method 'simplex'"},
                      UsageCase{"missingValue", {"--method"}, "--method needs a value"},
                      UsageCase{"emptyValue", {"--method=", "--quiet"}, "--method needs a value"},
                      UsageCase{"unknownOption", {"--method", "mig1", "--fast"},
                                "unknown argument '--fast'"},
                      UsageCase{"stray", {"mig1"}, "unknown argument 'mig1'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked for, the usage text is a result: code 0 and standard output. After a mistake the same text
// goes to stderr with code 2.
TEST(BatchUsage, HelpPrintsItOnStandardOutput)
{
    const BatchResult result = RunBatch({"--help"});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, sodrava::BatchUsage());
    EXPECT_EQ(result.err, "");
}

TEST(BatchUsage, TakesOptionsWithAnEqualsSign)
{
    const BatchResult joined = RunBatch({"--method=lpmin", "--quiet"});
    EXPECT_EQ(joined.code, 0);
    // Also shows that --quiet leaves the CSV unchanged, since the second run lacks it.
    EXPECT_EQ(joined.out, RunBatch({"--method", "lpmin"}).out);
}

// --- The progress bar ---

TEST(ProgressBar, AppearsAfterItsDelayAndClearsItsLine)
{
    std::ostringstream terminal;
    // Zero durations let the first update draw at once, so the test needs no waiting.
    ProgressBar bar(terminal, std::chrono::milliseconds(0), std::chrono::milliseconds(0));
    bar.Start(8);
    bar.Update(2);
    EXPECT_EQ(terminal.str(), "\rsodrava-batch: 2/8 trials (25%)");
    bar.Clear();
    // Clearing ends with a carriage return, so whatever is printed next starts at the beginning of
    // the line.
    EXPECT_EQ(terminal.str().back(), '\r');
    const std::size_t cleared = terminal.str().size();
    // A second Clear finds nothing on the line and must write nothing.
    bar.Clear();
    EXPECT_EQ(terminal.str().size(), cleared);

    std::ostringstream quiet;
    // With a delay of an hour the bar never appears, and Clear must then stay silent too.
    ProgressBar slow(quiet, std::chrono::hours(1), std::chrono::milliseconds(0));
    slow.Start(8);
    slow.Update(4);
    slow.Clear();
    EXPECT_EQ(quiet.str(), "");
}

// --- The built executable ---

struct Executed {
    // The exit status, or -1 when the command did not end by exiting.
    int code;
    std::string out;
    std::string err;
};

// Runs the built tool through the shell and waits for it. The environment goes in front of the
// command as VAR=value pairs, so it applies to this one process. Both strings are pasted in as
// they are, so callers quote their own paths. Standard input is /dev/null, so the tool can't wait
// on a terminal.
Executed Execute(const std::string& environment, const std::string& arguments)
{
    TempDir dir;
    const std::string command = environment + " '" SODRAVA_BINARY_DIR "/tools/sodrava-batch' " +
                                arguments + " >'" + (dir / "out").string() + "' 2>'" +
                                (dir / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    // Both files are read while dir is still in scope.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"),
            ReadFile(dir / "err")};
}

TEST(BatchExecutable, ExitsWithItsCodesAndUsage)
{
    const Executed none = Execute("", "");
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("Usage: sodrava-batch --method"), std::string::npos);
    const Executed help = Execute("", "--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, sodrava::BatchUsage());

    const std::string golden = " --config '" + GoldenFile("mig1-default.ini").string() +
                               "' --nrfile '" + GoldenFile("nrfile.txt").string() + "'";
    const Executed run = Execute("", "--method mig1" + golden);
    EXPECT_EQ(run.code, 0) << run.err;
    // The executable with the golden settings and sequence must give the same CSV as the
    // in-process run, which ties the RunBatch tests above to the real program.
    EXPECT_EQ(run.out, RunBatch({"--method", "mig1"}).out);
    // Into a file, not a terminal: no progress bar.
    EXPECT_EQ(run.err.find('\r'), std::string::npos);

    // No settings file at its usual place: the defaults, with the "nrfile.txt" beside the
    // executable. One named by --config must be there.
    const TempDir empty;
    // Pointing the settings folder at an empty one keeps the settings of whoever runs the tests
    // out of the result.
    const Executed defaults =
        Execute("XDG_CONFIG_HOME='" + empty.Path().string() + "'", "--method lpmin");
    EXPECT_EQ(defaults.code, 0) << defaults.err;
    EXPECT_EQ(ParseCsv(defaults.out).rows.size(), 20u);
    // /dev/null is not a folder, so a path below it can't exist on any machine and the system's
    // error text is known in advance.
    const Executed missing = Execute("", "--method lpmin --config /dev/null/none.ini");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "error: cannot read /dev/null/none.ini: Not a directory\n");
    EXPECT_EQ(missing.out, "");
}

TEST(BatchExecutable, ReadsRealsWithTheUsersDecimalSeparator)
{
    TempDir dir;
    WriteFile(dir / "period.ini", "[Parametrai]\nXZ1=0.5\n");
    WriteFile(dir / "comma.ini", "[Parametrai]\nXZ1=0,5\n");
    // LC_ALL overrides the other locale variables, so the caller's own settings don't decide the
    // separator.
    const std::string lithuanian = "LC_ALL=lt_LT.UTF-8 LANG=lt_LT.UTF-8";
    const Executed period =
        Execute(lithuanian, "--method mig1 --config '" + (dir / "period.ini").string() + "'");
    // A period is taken beside the user's comma, so a file moves between locales.
    EXPECT_EQ(period.code, 0) << period.err;
    const Executed comma =
        Execute(lithuanian, "--method mig1 --config '" + (dir / "comma.ini").string() + "'");
    EXPECT_EQ(comma.code, 0) << comma.err;
    // 0.5 and 0,5 must be read as the same bound, and the output must not depend on which was
    // written.
    EXPECT_EQ(period.out, comma.out);
    // The user's decimal comma must not push the CSV to semicolons: fields stay separated by
    // commas and reals keep their period.
    EXPECT_EQ(comma.out.find(';'), std::string::npos);
    EXPECT_NE(comma.out.find("0."), std::string::npos) << "the CSV keeps its period";
    const Executed english =
        Execute("LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8",
                "--method mig1 --config '" + (dir / "period.ini").string() + "'");
    EXPECT_EQ(english.code, 0) << english.err;
}

}  // namespace
}  // namespace sodrava::test
