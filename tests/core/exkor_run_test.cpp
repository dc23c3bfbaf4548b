// Whole Exkor runs through the core: settings, storage, budget accounting and the run's ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RunStart.h"
#include "methods/exkor.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using test::ViewCall;

// ExkorObjective, but far too large once coordinate 1 exceeds 0.9.
double HugeBeyondX2(const double* x) { return x[1] > 0.9 ? 1e9 : ExkorObjective(x); }

// Configure fills config and the bounds in trace, Run drives RunExkor over them, and the tests
// then read state, trace, view and presenter. The bounds have to be in the trace before Run,
// because RunExkor refuses settings that disagree with them.
class ExkorRunTest : public ::testing::Test {
protected:
    ExkorRunTest() { context.messages = &presenter; }

    // Writes the settings and reads the bounds into the trace as the run start does.
    void Configure(const std::string& settings)
    {
        // The section header is added here, so callers pass only KEY=value lines.
        test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + settings);
        // config keeps what it has read, so it is replaced after the file is written. The context
        // was built earlier but refers to this same object, so the next Run sees the new settings.
        config = ConfigFile(dir / "bkonfig.ini", '.');
        ReadRunSettings(config, trace, fields);
    }
    void Run(Objective objective = nullptr)
    {
        // The wrapper is built even for a null function, but the context gets its address only
        // when there is one. With null the run falls back on its own objective.
        PlainObjective replacement(objective);
        context.objective = objective ? &replacement : nullptr;
        RunExkor(state, context);
    }
    std::vector<double> Point(int trial) const
    {
        // The trace holds bare pointers, so the length has to come from state.N, which is right
        // only once a run has filled state. The extra real that follows the N coordinates in a
        // slot is left out.
        return {trace.Points[trial], trace.Points[trial] + state.N};
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const MessageBox& box : presenter.boxes)
            texts.push_back(box.text);
        return texts;
    }

    // Declaration order matters: config needs dir, view needs trace, and context binds trace, view
    // and config, so each has to be constructed before its user.
    test::TempDir dir;
    ConfigFile config{dir / "bkonfig.ini", '.'};
    SearchTrace trace;
    MainFields fields;
    test::RecordingView view{&trace};
    test::RecordingPresenter presenter;
    RunContext context{trace, view, config, {}};
    TExkoras state;
};

// The name becomes the suffix of the generated test name, so it has to be unique and made of
// letters and digits.
struct RefusalCase {
    const char* name;
    const char* settings;
    const char* setting;  // named in the message
};

class ExkorRefusalTest : public ExkorRunTest, public ::testing::WithParamInterface<RefusalCase> {};

// The settings are refused twice: first through StartRun, where the view must not have been
// touched, then through RunExkor called directly, where the trace must stay empty with all its
// slots null.
TEST_P(ExkorRefusalTest, RefusesBeforeAnyAllocationOrTrial)
{
    const RefusalCase& c = GetParam();
    Configure(c.settings);
    try {
        StartRun(Method::Exkor, context, fields);
        FAIL() << "the run started";
    } catch (const SettingsError& error) {
        EXPECT_NE(std::string(error.what()).find(c.setting), std::string::npos) << error.what();
    }
    EXPECT_TRUE(view.calls.empty());  // refused before BeginRun

    // RunExkor reads the settings again and refuses them itself.
    EXPECT_THROW(Run(), SettingsError);
    EXPECT_TRUE(trace.Values.empty());
    EXPECT_TRUE(std::all_of(trace.Points.begin(), trace.Points.end(),
                            [](const double* slot) { return slot == nullptr; }));
}

// The two overflow cases sit one above the limit on IT + LT: 14901 + 100 and 14999 + 2 both give
// 15001, while the sums of 15000 pass in the next test. Keys that a case leaves out take their
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Settings, ExkorRefusalTest,
    ::testing::Values(RefusalCase{"OneIteration", "IT=1\n", "IT = 1"},
                      RefusalCase{"NoIterations", "IT=0\n", "IT = 0"},
                      RefusalCase{"NegativeIterations", "IT=-5\n", "IT = -5"},
                      RefusalCase{"OneGridPoint", "LT=1\n", "LT = 1"},
                      RefusalCase{"NoGridPoints", "LT=0\n", "LT = 0"},
                      RefusalCase{"GridBeyondTheWorkArrays", "LT=101\n", "LT = 101"},
                      RefusalCase{"StoreOverflow", "IT=14901\nLT=100\n", "IT = 14901, LT = 100"},
                      RefusalCase{"StoreOverflowSmallGrid", "IT=14999\nLT=2\n", "IT = 14999"},
                      RefusalCase{"TwoVariables", "N=2\n", "N = 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckExkorSettings, AcceptsTheLimitsAndNamesTheRange)
{
    // These are the edges: IT = 2 and LT = 2 are the smallest values, LT = 100 the largest, and
    // 14900 + 100 and 14998 + 2 both fill the store to exactly 15000. The third argument is N,
    // which may be as small as 3.
    EXPECT_NO_THROW(CheckExkorSettings(2, 2, 3, kOwnFunctionVariables));
    EXPECT_NO_THROW(CheckExkorSettings(2, 100, 3, kOwnFunctionVariables));
    EXPECT_NO_THROW(CheckExkorSettings(14900, 100, 3, kOwnFunctionVariables));
    EXPECT_NO_THROW(CheckExkorSettings(14998, 2, 9999, kOwnFunctionVariables));
    // IT = 1 gives the value plot the scale IT - 1 = 0: a division by zero after LT + 2 trials.
    try {
        CheckExkorSettings(1, 5, 3, kOwnFunctionVariables);
        FAIL();
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(),
                     "Netinkamas iteracijų skaičius IT = 1: metodui Exkor leidžiama ne mažiau "
                     "kaip 2.");
    }
}

TEST_F(ExkorRunTest, WithoutAFileRunsTheDefaultsInOneLineSearch)
{
    // Configure is not called, so no file exists; the default bounds still have to be read into
    // the trace before the run.
    ReadRunSettings(config, trace, fields);
    Run();
    EXPECT_EQ(state.IT, 20);
    EXPECT_EQ(state.LT, 5);
    EXPECT_EQ(state.N, 3);
    EXPECT_EQ(Point(0), (std::vector<double>{0, 0, 0}));
    // The first line search has a budget of 19 and spends it.
    EXPECT_EQ(trace.TrialCount, 20);
    const auto plots = view.Of(ViewCall::Kind::Isvesk_Reiksme);
    ASSERT_EQ(plots.size(), 1u);
    EXPECT_EQ(plots[0].scale, 19);
    EXPECT_EQ(plots[0].index, 19);
    EXPECT_EQ(trace.IT, 20);
}

// The count is 1 starting trial + 5 grid trials + 1 main trial = 7. The grid alone overruns IT =
// 2, so the run ends after one line search.
TEST_F(ExkorRunTest, TwoIterationsMakeTheGridAndOneMainTrial)
{
    Configure("IT=2\nLT=5\n");
    Run();
    EXPECT_EQ(trace.TrialCount, 7);
    const std::string letters = view.Letters();
    EXPECT_EQ(letters.substr(0, 2), "EE");
    EXPECT_EQ(std::count(letters.begin(), letters.end(), 'C'), 6);
    EXPECT_EQ(letters.back(), 'V');
    const auto plots = view.Of(ViewCall::Kind::Isvesk_Reiksme);
    EXPECT_EQ(plots[0].scale, 1);
    // The index is that of the last trial, 7 - 1 = 6, and it may lie far beyond the scale, which
    // is IT - 1 = 1 here.
    EXPECT_EQ(plots[0].index, 6);
}

// The first display comes with a trial count of 0, so the starting value is computed and shown
// before it is stored. The second, with a count of 1, precedes the first line search. The value is
// compared exactly, so any change in the arithmetic order of the objective may show up here.
TEST_F(ExkorRunTest, InitialValueIsShownBeforeTheFirstTrialIsStored)
{
    Configure("XP1=0.5\nXP2=0.5\nXP3=0.5\n");
    Run();
    const auto shown = view.Of(ViewCall::Kind::ShowCurrentValue);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].value, 0.7073720166770291);
    EXPECT_EQ(shown[0].trialCount, 0);
    EXPECT_EQ(shown[1].trialCount, 1);
}

// IT and LT repeat the numbers inside the settings string, because the expectations are computed
// from them; the two have to be changed together.
struct BudgetRun {
    const char* settings;
    int IT;
    int LT;
};

class ExkorBudgetTest : public ExkorRunTest, public ::testing::WithParamInterface<BudgetRun> {};

// A run may overshoot IT, since a line search once begun makes its whole grid, but by no more than
// LT. IT=2 with LT=5 reaches that upper end with 7 trials.
TEST_P(ExkorBudgetTest, SpendsBetweenITAndITPlusLTTrialsAndKeepsTheRecord)
{
    const BudgetRun& c = GetParam();
    Configure(c.settings);
    Run();
    const int made = trace.TrialCount;
    EXPECT_GE(made, c.IT);
    EXPECT_LE(made, c.IT + c.LT);
    EXPECT_EQ(trace.TrialCount, made);

    // Storage: IT+LT+1 entries and vectors of N + 1 reals in the trace; zeros where no trial
    // wrote.
    ASSERT_EQ(trace.Values.size(), std::size_t(c.IT + c.LT + 1));
    // With IT = 20 and LT = 5 there are 26 slots, 0 to 25: slot 25 is allocated whether or not a
    // trial reached it, and slot 26 has to be null.
    EXPECT_NE(trace.Points[c.IT + c.LT], nullptr);
    EXPECT_EQ(trace.Points[c.IT + c.LT + 1], nullptr);
    for (int j = 0; j <= c.IT + c.LT; ++j) {
        // The real after the last coordinate stays zero in every slot, used or not.
        EXPECT_EQ(trace.Points[j][state.N], 0.0);
        if (j >= made) {
            EXPECT_EQ(Point(j), std::vector<double>(state.N, 0.0));
        }
    }

    // After each line search the plot covers every trial so far on the scale IT - 1; before each,
    // Edit2 shows the record.
    for (const ViewCall& plot : view.Of(ViewCall::Kind::Isvesk_Reiksme)) {
        EXPECT_EQ(plot.scale, c.IT - 1);
        EXPECT_EQ(plot.index, plot.trialCount - 1);
    }
    const auto shown = view.Of(ViewCall::Kind::ShowCurrentValue);
    // The first display is skipped because it precedes the first stored trial, so there is no
    // smallest stored value to compare it with.
    for (std::size_t s = 1; s < shown.size(); ++s)
        EXPECT_EQ(shown[s].value,
                  *std::min_element(trace.Values.begin(),
                                    trace.Values.begin() + shown[s].trialCount));
    EXPECT_TRUE(view.Of(ViewCall::Kind::Isvesk_Min_Reiksme).empty());

    // The record is the earliest smallest value, and the work point its point.
    const auto values = trace.Values.begin();
    // min_element returns the first of equal values, so a later trial that only ties the record
    // must not move BestTrial or the work point.
    const int first = static_cast<int>(std::min_element(values, values + made) - values);
    EXPECT_EQ(state.BestValue, trace.Values[first]);
    EXPECT_EQ(trace.BestTrial, first);
    EXPECT_EQ(state.WorkPoint, Point(first));
}

// XZ and XV are the lower and upper bound of a variable and XP its starting value. The runs vary
// the budget, the grid from the smallest to the largest LT, the box, the start and, once, N.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExkorBudgetTest,
    ::testing::Values(BudgetRun{"IT=20\nLT=5\n", 20, 5}, BudgetRun{"IT=50\nLT=5\n", 50, 5},
                      BudgetRun{"IT=137\nLT=10\nXZ1=-3\nXV1=3\nXZ2=-3\nXV2=3\n", 137, 10},
                      BudgetRun{"IT=300\nLT=2\nN=4\nXZ4=-1\n", 300, 2},
                      BudgetRun{"IT=1000\nLT=100\nXP1=0.3\nXV2=5\n", 1000, 100},
                      BudgetRun{"IT=2000\nLT=15\nXZ1=-3\nXV1=3\nXZ2=-3\nXV2=3\nXZ3=-3\nXV3=3\n"
                                "XP1=0.4\nXP2=-1.1\nXP3=2.2\n",
                                2000, 15}));

TEST_F(ExkorRunTest, RecordAtTheStartIsNeverReported)
{
    // 10 cos(pi) = -10, the least value the objective has.
    Configure("IT=200\nXV1=4\nXV2=4\nXV3=4\nXP1=3.141592653589793\n");
    // No later trial can be strictly smaller than the start, so no improvement is reported and
    // trial 0 stays the best. The upper bounds of 4 keep pi inside the range.
    Run();
    EXPECT_EQ(state.BestValue, -10.0);
    EXPECT_TRUE(view.Of(ViewCall::Kind::ReportBest).empty());
    EXPECT_EQ(trace.BestTrial, 0);
}

TEST_F(ExkorRunTest, AbortMarksTheFirstTrialOfTheAbortedLineSearch)
{
    Configure("IT=1000\n");
    // The search along coordinate 1 can finish because x[1] stays at its start of 0; the value
    // turns huge only when the second search moves x[1] beyond 0.9.
    Run(HugeBeyondX2);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: function value too large"});
    const auto plots = view.Of(ViewCall::Kind::Isvesk_Reiksme);
    ASSERT_EQ(plots.size(), 1u);  // after coordinate 1; coordinate 2 aborts in its grid
    // The first plot covers the trials up to trialCount - 1, so its count is also the index of the
    // next trial, the first of the second search.
    const int firstOfAborted = plots[0].trialCount;
    // The huge value comes from the fifth grid trial and is still stored and counted, though it
    // must not become the record.
    EXPECT_EQ(trace.TrialCount, firstOfAborted + 5);
    const auto marks = view.Of(ViewCall::Kind::Isvesk_Min_Reiksme);
    ASSERT_EQ(marks.size(), 1u);
    // The mark is drawn on the scale IT, unlike the plots after a line search, which use IT - 1 =
    // 999.
    EXPECT_EQ(marks[0].scale, 1000);
    EXPECT_EQ(marks[0].index, firstOfAborted);
    EXPECT_EQ(view.calls.back().kind, ViewCall::Kind::Isvesk_Min_Reiksme);
    EXPECT_EQ(trace.Values[trace.TrialCount - 1], 1e9);
    EXPECT_LT(state.BestValue, 1e9);
}

// Records boxes like the fixture's presenter, but gives up where endless sweeps would go on.
class BoundedPresenter : public MessagePresenter {
public:
    void Show(const MessageBox& box) override
    {
        texts.push_back(box.text);
        // One sweep gives three boxes here, so ten sweeps pass before the 31st box throws. The
        // exception turns an endless loop into a failed ASSERT_NO_THROW.
        if (texts.size() > 30)
            throw std::runtime_error("the sweeps do not end");
    }
    std::vector<std::string> texts;
};

TEST_F(ExkorRunTest, SweepWithoutAnyEvaluationEndsTheRun)
{
    // Every range fails the width test: one sweep shows each warning once, and the run ends.
    Configure("XZ1=0.5\nXV1=0.5\nXZ2=0.5\nXV2=0.5\nXZ3=0.5\nXV3=0.5\n");
    BoundedPresenter bounded;
    context.messages = &bounded;
    ASSERT_NO_THROW(Run());
    EXPECT_EQ(bounded.texts,
              std::vector<std::string>(3, "WARNING: bounds are too small or too large"));
    // Only the starting point is evaluated. The three line searches make no trial, yet each is
    // followed by its plot.
    EXPECT_EQ(trace.TrialCount, 1);
    EXPECT_EQ(view.Of(ViewCall::Kind::Isvesk_Reiksme).size(), 3u);
    EXPECT_TRUE(view.Of(ViewCall::Kind::Isvesk_Min_Reiksme).empty());
}

TEST_F(ExkorRunTest, FixedCoordinateWarnsOncePerSweep)
{
    Configure("IT=300\nXZ2=0.5\nXV2=0.5\n");
    Run();
    const std::vector<std::string> messages = Messages();
    ASSERT_GE(messages.size(), 2u);
    for (const std::string& text : messages)
        EXPECT_EQ(text, "WARNING: bounds are too small or too large");
    // Edit2 shows the record before each line search; every third one is along variable 2.
    const std::size_t searches = view.Of(ViewCall::Kind::ShowCurrentValue).size() - 1;
    // The fixed variable comes up in searches 2, 5, 8 and so on. Two to four searches give
    // (searches + 1) / 3 = 1 warning, and five give 2. The 1 subtracted above is the display of
    // the starting value.
    EXPECT_EQ(messages.size(), (searches + 1) / 3);
    EXPECT_GE(trace.TrialCount, 300);
}

TEST_F(ExkorRunTest, SecondRunRepeatsTheFirst)
{
    Configure("IT=500\nLT=7\n");
    Run();
    // The slots are copied with their extra real, because the second run writes into the same
    // trace and bare pointers would compare it with itself.
    const auto slots = [this] {
        std::vector<std::vector<double>> points;
        for (int j = 0; j < static_cast<int>(trace.Values.size()); ++j)
            points.emplace_back(trace.Points[j], trace.Points[j] + state.N + 1);
        return points;
    };
    const std::vector<double> values = trace.Values;
    const int count = trace.TrialCount;
    const std::vector<std::vector<double>> points = slots();
    // A fresh state with the used trace and context shows that nothing left from the first run
    // changes the second.
    TExkoras second;
    RunExkor(second, context);
    EXPECT_EQ(trace.Values, values);
    EXPECT_EQ(trace.TrialCount, count);
    EXPECT_EQ(slots(), points);
}

TEST_F(ExkorRunTest, VariableCountChangedAfterTheRunStartReadTheBoundsIsRefused)
{
    Configure("N=3\n");
    // The run reads the file once, at its start: a save during the run does not reach it.
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=5\n");
    {
        TExkoras unchanged;
        RunExkor(unchanged, context);
        EXPECT_EQ(unchanged.N, 3);
    }
    view.calls.clear();
    const int made = trace.TrialCount;
    // Settings that disagree with the bounds the trace holds are still refused, before any trial.
    config = ConfigFile(dir / "bkonfig.ini", '.');
    // config now says N = 5, but ReadRunSettings has not been repeated, so the trace still holds
    // the bounds for three variables.
    EXPECT_THROW(Run(), SettingsError);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(trace.TrialCount, made);
}

TEST_F(ExkorRunTest, InitialValueThatIsNotANumberStopsTheRunBeforeAnyTrial)
{
    // Configure itself accepts the bad text; the starting values are converted only when the run
    // begins, and the error names both the key and the file.
    Configure("XP2=abc\n");
    try {
        Run();
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), "XP2 in " + (dir / "bkonfig.ini").string() +
                                  ": 'abc' is not a valid floating point value");
    }
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(trace.TrialCount, 0);
}

}  // namespace
}  // namespace sodrava
