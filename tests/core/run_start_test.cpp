// The run start without a window: reading the settings, the settings guard and the dispatch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/RunStart.h"
#include "support/BatchSupport.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Gives a test its own temporary folder, trace, fields and recording view, runs ReadRunSettings or
// StartRun on them and checks what they leave behind. The settings text goes under [Parametrai] in
// "bkonfig.ini"; Config() opens that file anew, and Start() joins configuration, trace and view
// into one RunContext for StartRun. An empty string writes no file, which is how the defaults are
// reached. The trace is declared before the view that takes its address, so it is constructed
// first and destroyed last. The view's recorded letters tell how far a run got: none after a
// refusal, 'S' first once the run has begun.
struct RunSetup {
    TempDir dir;
    SearchTrace trace;
    MainFields fields;
    RecordingView view{&trace};

    explicit RunSetup(const std::string& settings)
    {
        if (!settings.empty())
            WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + settings);
    }
    ConfigFile Config() const { return ConfigFile(dir / "bkonfig.ini", '.'); }
    void Start(Method method, const std::filesystem::path& nrfile = GoldenFile("nrfile.txt"))
    {
        // Declared before the context, so the configuration outlives whatever the context keeps of
        // it.
        const ConfigFile config = Config();
        RunContext context{trace, view, config, nrfile};
        StartRun(method, context, fields);
    }
};

// The bounds follow from N: with the default of three variables both vectors get three entries, 0
// below and 1 above.
TEST(ReadRunSettings, WithoutAFileTakesTheDefaults)
{
    RunSetup run("");
    ReadRunSettings(run.Config(), run.trace, run.fields);
    EXPECT_EQ(run.trace.IT, 20);
    EXPECT_EQ(run.fields.LT, 5);
    EXPECT_EQ(run.fields.N, 3);
    EXPECT_EQ(run.trace.N, 3);
    EXPECT_EQ(run.trace.Lower, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(run.trace.Upper, (std::vector<double>{1, 1, 1}));
}

TEST(ReadRunSettings, ReadsEachBoundOfItsVariable)
{
    // XZ3 and XV2 are left out on purpose: a gap has to take the default of its own variable (0
    // below, 1 above) and must not shift the later bounds down by one place.
    RunSetup run("IT=7\nLT=2\nN=4\nXZ1=-1\nXZ2=-2\nXZ4=-4\nXV1=1\nXV3=3\nXV4=4.5\n");
    ReadRunSettings(run.Config(), run.trace, run.fields);
    EXPECT_EQ(run.trace.IT, 7);
    EXPECT_EQ(run.fields.LT, 2);
    EXPECT_EQ(run.trace.N, 4);
    EXPECT_EQ(run.trace.Lower, (std::vector<double>{-1, -2, 0, -4}));
    EXPECT_EQ(run.trace.Upper, (std::vector<double>{1, 1, 3, 4.5}));
}

TEST(ReadRunSettings, StopsAtABadRealWithTheBoundsBeforeItSet)
{
    // All lower bounds are read before the upper ones; an empty value is not a number.
    RunSetup run("XZ1=0.25\nXZ2=0.5\nXZ3=0.75\nXV1=2\nXV2=\n");
    // Caught by hand because both the message and the half-filled trace are checked after the
    // throw.
    try {
        ReadRunSettings(run.Config(), run.trace, run.fields);
        FAIL() << "the empty XV2 was taken";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), "XV2 in " + (run.dir / "bkonfig.ini").string() +
                                  ": '' is not a valid floating point value");
    }
    EXPECT_EQ(run.trace.Lower, (std::vector<double>{0.25, 0.5, 0.75}));
    // The vectors already have N entries when the reading stops. XV1 was stored as 2; XV2 and XV3
    // still hold 0, not the default 1, so the bounds cannot be used for a run after this error.
    EXPECT_EQ(run.trace.Upper, (std::vector<double>{2, 0, 0}));
}

TEST(StartRun, ABadRealComesBeforeTheGuardAndNoMethodRuns)
{
    // Two faults at once: N=2 alone would be refused by the guard for Mig1, with a SettingsError.
    // The ConversionError shows that the reading finishes before the guard looks at any value.
    RunSetup run("N=2\nXZ2=abc\n");
    EXPECT_THROW(run.Start(Method::Mig1), ConversionError);
    EXPECT_TRUE(run.view.calls.empty());
    EXPECT_EQ(run.trace.TrialCount, 0);
}

// One row of the table: the settings written to the file and the outcome expected for that method.
struct GuardCase {
    Method method;
    int IT, LT, N;
    const char* refusal;  // part of the message, or nullptr when the settings are taken
};

void PrintTo(const GuardCase& c, std::ostream* out)
{
    *out << TraitsOf(c.method).name << " IT=" << c.IT << " LT=" << c.LT << " N=" << c.N;
}

class SettingsGuard : public ::testing::TestWithParam<GuardCase> {};

// A refused setting stops the run before the view or "nrfile.txt" is touched; a taken one
// reaches the method, which then fails on the missing "nrfile.txt".
TEST_P(SettingsGuard, RefusesBeforeTheMethodStarts)
{
    // Each row writes its numbers to a real settings file, so they pass through the reading as
    // well as the guard.
    const GuardCase& c = GetParam();
    RunSetup run("IT=" + std::to_string(c.IT) + "\nLT=" + std::to_string(c.LT) +
            "\nN=" + std::to_string(c.N) + "\n");
    // This path is never created. Its IoError therefore proves that a taken row got past the
    // guard, without the cost of a run of up to 15000 trials.
    const auto missing = run.dir / "nrfile.txt";
    if (c.refusal) {
        try {
            run.Start(c.method, missing);
            FAIL() << "the settings were taken";
        } catch (const SettingsError& error) {
            // Looks for a part of the text, so a row can give the whole sentence or just the value
            // that has to be named.
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos)
                << error.what();
        }
        EXPECT_TRUE(run.view.calls.empty());
    } else {
        EXPECT_THROW(run.Start(c.method, missing), IoError);
        // Asserted, since the next line indexes the first call: exactly one call was recorded
        // before the file failed to open.
        ASSERT_EQ(run.view.Letters(), "S");
        EXPECT_EQ(run.view.calls[0].method, c.method);
    }
}

// The rows sit on both sides of each limit. Bayes bounds the sum: 14995 + 5 = 15000 is taken,
// 14996 + 5 = 15001 is refused, and 2147483647 + 1 would overflow an int, so the guard must not
// add them as ints. Bayes-P and Bayes-PL bound the larger of the two, so 15000 with 10 passes. For
// Bayes and Bayes-P the limit of 21 variables is tied to LT > 0: Bayes takes N = 40 with LT = 0.
// Mig1, LPmin and the library methods take a negative LT.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsGuard,
    ::testing::Values(
        GuardCase{Method::Mig1, 20, 5, 2, "kintamųjų skaičius N = 2: metodui Mig1 leidžiama ne mažiau kaip 3"},
        GuardCase{Method::Lpmin, 20, 5, -1, "N = -1"},
        GuardCase{Method::Bayes, 20, 5, 2, "N = 2"},
        GuardCase{Method::Exkor, 20, 5, 2, "N = 2"},
        GuardCase{Method::Mig1, -1, 5, 3, "iteracijų skaičius IT = -1: metodui Mig1 leidžiama nuo 0 iki 14999"},
        GuardCase{Method::Mig1, 15000, 5, 3, "IT = 15000"},
        GuardCase{Method::Mig1, 0, 5, 3, nullptr},
        GuardCase{Method::Mig1, 14999, -7, 50, nullptr},
        GuardCase{Method::Lpmin, 2, 5, 3, "IT = 2: metodui LPmin leidžiama nuo 3 iki 15000"},
        GuardCase{Method::Lpmin, 15001, 5, 3, "IT = 15001"},
        GuardCase{Method::Lpmin, 3, 5, 3, nullptr},
        GuardCase{Method::Lpmin, 15000, -3, 21, nullptr},
        GuardCase{Method::Lpmin, 20, 5, 22, "N = 22: metodui LPmin leidžiama nuo 3 iki 21"},
        GuardCase{Method::Bayes, -1, 5, 3, "IT = -1: metodui Bayes leidžiama ne mažiau kaip 0"},
        GuardCase{Method::Bayes, 20, -1, 3, "pradinių iteracijų skaičius LT = -1"},
        GuardCase{Method::Bayes, 0, 0, 3, "IT = 0, LT = 0"},
        GuardCase{Method::Bayes, 14996, 5, 3, "IT + LT ne daugiau kaip 15000"},
        GuardCase{Method::Bayes, 2147483647, 1, 3, "IT + LT ne daugiau kaip 15000"},
        GuardCase{Method::Bayes, 14995, 5, 3, nullptr},
        GuardCase{Method::Bayes, 0, 3, 3, nullptr},
        GuardCase{Method::Bayes, 3, 0, 3, nullptr},
        GuardCase{Method::Bayes, 20, 1, 22, "N = 22: metodui Bayes su LT > 0 leidžiama nuo 3 iki 21"},
        GuardCase{Method::Bayes, 20, 0, 40, nullptr},
        GuardCase{Method::Exkor, 20, 1, 3, "LT"},
        GuardCase{Method::Exkor, 0, 5, 3, "IT"},
        GuardCase{Method::BayesP, 15000, 10, 3, nullptr},
        GuardCase{Method::BayesP, 10, 15000, 3, nullptr},
        GuardCase{Method::BayesP, 15001, 10, 3, "IT = 15001, LT = 10: metodui Bayes-P leidžiama didesnis iš jų ne daugiau kaip 15000"},
        GuardCase{Method::BayesP, 0, 0, 3, "IT = 0, LT = 0"},
        GuardCase{Method::BayesP, 20, -1, 3, "LT = -1"},
        GuardCase{Method::BayesP, 20, 1, 22, "N = 22: metodui Bayes-P su LT > 0"},
        GuardCase{Method::BayesP, 20, 5, 2, "N = 2"},
        GuardCase{Method::BayesPL, 15000, 10, 3, nullptr},
        GuardCase{Method::BayesPL, 15001, 10, 3, "IT = 15001, LT = 10: metodui Bayes-PL leidžiama didesnis iš jų ne daugiau kaip 15000"},
        GuardCase{Method::BayesPL, 20, 1, 22, "N = 22: metodui Bayes-PL su LT > 0"},
        GuardCase{Method::NloptCrs2, 0, 5, 3, "iteracijų skaičius IT = 0: metodui CRS2 (NLopt) leidžiama nuo 1 iki 15000"},
        GuardCase{Method::PagmoDe, 15001, 5, 3, "IT = 15001: metodui DE (pagmo)"},
        GuardCase{Method::NloptBobyqa, 20, 5, 2, "N = 2"},
        GuardCase{Method::PagmoPso, 1, -4, 3, nullptr},
        GuardCase{Method::NloptDirectL, 15000, 900, 40, nullptr}));

// Mig1 makes IT + 1 trials, here 4 + 1 = 5. By the same count its highest accepted IT, 14999,
// gives 15000 trials.
TEST(StartRun, DispatchesTheChosenMethodAfterBeginRun)
{
    RunSetup run("IT=4\n");
    run.Start(Method::Mig1);
    const std::string letters = run.view.Letters();
    EXPECT_EQ(letters.substr(0, 2), "SC");
    EXPECT_EQ(run.trace.TrialCount, 5);
}

TEST(StartRun, LpminIgnoresLtAndLeavesTheMainWindowsValue)
{
    std::vector<std::vector<double>> values;
    for (const char* lt : {"LT=0\n", "LT=9\n"}) {
        RunSetup run(std::string("IT=6\n") + lt);
        // A marker set before the run: any write of the method to this field would replace it.
        run.fields.CurrentValue = 123.0;
        run.Start(Method::Lpmin);
        EXPECT_EQ(run.trace.TrialCount, 6);
        EXPECT_EQ(run.fields.CurrentValue, 123.0);
        values.push_back(run.trace.Values);
    }
    // The whole value vectors must match exactly, so LT may change neither the count nor a single
    // trial.
    EXPECT_EQ(values[0], values[1]);
}

TEST(StartRun, BayesLeavesItsBestTrialInTheMainWindowsFields)
{
    RunSetup run("IT=12\nLT=4\n");
    run.Start(Method::Bayes);
    const int best = run.trace.BestTrial;
    // Must stop the test here when there is no best trial, as the index is used on Values and
    // Points below.
    ASSERT_GE(best, 0);
    EXPECT_EQ(run.fields.CurrentValue, run.trace.Values[best]);
    EXPECT_EQ(run.fields.CurrentPoint,
              std::vector<double>(run.trace.Points[best], run.trace.Points[best] + 3));
    // The last recorded call is 'P', so nothing else reaches the view after it.
    EXPECT_EQ(run.view.Letters().back(), 'P');
}

// Holds for both ways the method can end: the trace is checked after a normal return and after an
// Error alike.
TEST(StartRun, ExkorLeavesItsTrialsInTheTraceAndRedrawsAfterIt)
{
    RunSetup run("");
    bool finished = true;
    try {
        run.Start(Method::Exkor);
    } catch (const Error&) {
        finished = false;  // the method's own outcome is tested with the method
    }
    // The default IT = 20, LT = 5: slots 0 .. 25 of N + 1 reals, outliving the method's state.
    EXPECT_EQ(run.trace.Values.size(), 26u);
    // The assertions come before the row is read: there must be a trial, and the last slot, 20 + 5
    // = 25, must have its row. The pointer after it is null and marks the end of the slots.
    ASSERT_GT(run.trace.TrialCount, 0);
    ASSERT_NE(run.trace.Points[25], nullptr);
    EXPECT_EQ(run.trace.Points[26], nullptr);
    // With N = 3 a row has four reals; index 3 is the extra one behind the coordinates.
    EXPECT_EQ(run.trace.Points[0][3], 0.0);
    const std::string letters = run.view.Letters();
    EXPECT_EQ(letters.front(), 'S');
    // An Error leaves the method before its closing redraw, so the final 'P' is required of a
    // completed run alone.
    if (finished) {
        EXPECT_EQ(letters.back(), 'P');
    }
}

}  // namespace
}  // namespace sodrava::test
