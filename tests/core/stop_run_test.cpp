// Stopping a run: each method ends after the trial under way, keeps the trials made and closes the
// run as a finished one; the batch tool writes them and exits 130, also on a real SIGINT.
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include "app/BatchRun.h"
#include "app/RunStart.h"
#include "support/BatchSupport.h"
#include "support/ProcessSupport.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Requests the stop while the given trial is reported (its ReportCurrent), as a user pressing Esc
// during that trial would.
class StoppingView : public RecordingView {
public:
    StoppingView(const SearchTrace* trace, StopRequest& stop, int stopAtReport)
        : RecordingView(trace), stop_(stop), stopAtReport_(stopAtReport)
    {
    }
    void ReportCurrent(double value, const double* point, int n) override
    {
        if (++reports_ == stopAtReport_)
            stop_.Request();
        RecordingView::ReportCurrent(value, point, n);
    }

private:
    StopRequest& stop_;
    int stopAtReport_;
    int reports_ = 0;
};

struct Outcome {
    SearchTrace trace;
    std::string letters;
    std::vector<ViewCall> calls;
};

// stopAtReport: 0 never stops, -1 stops before the first trial, K at the K-th reported trial.
void RunStopping(Method method, const std::filesystem::path& settings, int stopAtReport, Outcome& outcome)
{
    StopRequest stop;
    if (stopAtReport < 0)
        stop.Request();
    StoppingView view(&outcome.trace, stop, stopAtReport);
    const ConfigFile config(settings, '.');
    MainFields fields;
    RunContext context{outcome.trace, view, config, GoldenFile("nrfile.txt")};
    context.stop = &stop;
    StartRun(method, context, fields);
    outcome.letters = view.Letters();
    outcome.calls = view.calls;
}

struct StopCase {
    const char* name;
    Method method;
    const char* settings;
    const char* trialLetters;  // what a method shows of one trial, starting with its C
    const char* closing;       // what follows the last trial of a finished run
    int firstReportedTrial;    // the trial of the first ReportCurrent
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopAfterTrial : public ::testing::TestWithParam<StopCase> {};

// The stopped run's view calls: the finished run's up to the stopping trial, then its closing.
std::string ExpectedLetters(const std::string& full, int stopAtReport, const StopCase& c)
{
    std::size_t end = 0;
    for (int seen = 0; seen < stopAtReport; ++end)
        seen += full[end] == 'C';
    while (end < full.size() && full[end] != 'C' &&
           std::string(c.trialLetters).find(full[end]) != std::string::npos)
        ++end;
    return full.substr(0, end) + c.closing;
}

TEST_P(StopAfterTrial, KeepsTheTrialsMadeAndClosesTheRunAsFinished)
{
    const StopCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", std::string("[Parametrai]\n") + c.settings);
    Outcome full;
    RunStopping(c.method, dir / "bkonfig.ini", 0, full);
    ASSERT_FALSE(full.trace.Stopped);
    const int reports = static_cast<int>(std::count(full.letters.begin(), full.letters.end(), 'C'));
    ASSERT_GT(reports, 10);
    ASSERT_TRUE(full.letters.ends_with(c.closing));

    for (int k = -1; k < reports; ++k) {
        if (k == 0)
            continue;
        SCOPED_TRACE("stopped at report " + std::to_string(k));
        Outcome stopped;
        RunStopping(c.method, dir / "bkonfig.ini", k, stopped);
        const SearchTrace& trace = stopped.trace;
        EXPECT_TRUE(trace.Stopped);
        const int made = k < 0 ? 1 : c.firstReportedTrial + k;
        ASSERT_EQ(trace.TrialCount, made);
        for (int j = 0; j < made; ++j) {
            ASSERT_TRUE(SameBits(trace.Values[j], full.trace.Values[j])) << j;
            for (int i = 0; i < trace.N; ++i)
                ASSERT_TRUE(SameBits(trace.Points[j][i], full.trace.Points[j][i])) << j;
        }
        const double* values = trace.Values.data();
        EXPECT_EQ(trace.BestTrial, std::min_element(values, values + made) - values);
        if (k > 0) {
            EXPECT_EQ(stopped.letters, ExpectedLetters(full.letters, k, c));
        }
        if (c.method == Method::Bayes) {
            EXPECT_EQ(stopped.calls[stopped.calls.size() - 2].index, trace.BestTrial);
        }
    }
}

// Exkor's runs pass through every phase of its line search: the grid, the main trials and the
// local refinement (IT = 300 makes three sweeps).
INSTANTIATE_TEST_SUITE_P(
    Methods, StopAfterTrial,
    ::testing::Values(StopCase{"Mig1", Method::Mig1, "IT=40\n", "CVXB", "", 0},
                      StopCase{"LPmin", Method::Lpmin, "IT=40\n", "CVXB", "", 0},
                      StopCase{"Bayes", Method::Bayes, "IT=30\nLT=5\n", "CVB", "MP", 0},
                      StopCase{"Exkor", Method::Exkor, "IT=300\nLT=5\n", "CB", "VP", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The slots a stopped run never filled hold no point, already when the run's own closing redraws
// the projection: a reader of the trace takes no empty slot for a trial at the origin.
class SlotWatchingView : public StoppingView {
public:
    SlotWatchingView(const SearchTrace& trace, StopRequest& stop, int stopAtReport)
        : StoppingView(&trace, stop, stopAtReport), trace_(trace)
    {
    }
    void ComboBox1Change() override
    {
        filledAtRedraw = FilledPastTrials(trace_);
        StoppingView::ComboBox1Change();
    }
    static int FilledPastTrials(const SearchTrace& trace)
    {
        return static_cast<int>(std::count_if(trace.Points.begin() + trace.TrialCount,
                                              trace.Points.end(),
                                              [](const double* slot) { return slot != nullptr; }));
    }
    int filledAtRedraw = -1;  // -1: no redraw

private:
    const SearchTrace& trace_;
};

TEST(StoppedRun, LeavesNoSlotPastItsTrialsForEveryMethod)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=60\nLT=5\nN=3\n");
    const ConfigFile config(dir / "bkonfig.ini", '.');
    for (const MethodTraits& traits : AllMethods()) {
        SCOPED_TRACE(traits.name);
        SearchTrace trace;
        StopRequest stop;
        SlotWatchingView view(trace, stop, 4);
        MainFields fields;
        RunContext context{trace, view, config, GoldenFile("nrfile.txt")};
        context.stop = &stop;
        StartRun(traits.method, context, fields);
        ASSERT_TRUE(trace.Stopped);
        ASSERT_GT(trace.TrialCount, 0);
        ASSERT_LT(trace.TrialCount, 60);
        for (int j = 0; j < trace.TrialCount; ++j)
            ASSERT_NE(trace.Points[j], nullptr) << j;
        EXPECT_EQ(SlotWatchingView::FilledPastTrials(trace), 0);
        EXPECT_TRUE(view.filledAtRedraw <= 0) << view.filledAtRedraw << " filled at the redraw";
    }
}

// --- The batch tool ---

TEST(BatchStop, WritesTheTrialsMadeSaysSoAndExits130)
{
    StopRequest stop;
    stop.Request();
    BatchEnvironment environment;
    environment.config = GoldenFile("no-such-bkonfig.ini");
    environment.nrfile = GoldenFile("nrfile.txt");
    environment.stop = &stop;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunBatchTool({"--method", "mig1"}, environment, out, err), 130) << err.str();
    const Csv csv = ParseCsv(out.str());
    ASSERT_EQ(csv.rows.size(), 1u);
    const BatchResult whole = RunBatch({"--method", "mig1"});
    EXPECT_EQ(Lines(out.str())[1], Lines(whole.out)[1]);
    const std::vector<std::string> lines = Lines(err.str());
    ASSERT_EQ(lines.size(), 2u) << err.str();
    EXPECT_EQ(ParseBest(lines[0]).index, 0);
    EXPECT_EQ(lines[1], "stopped: after 1 trial");
}

TEST(BatchStop, SigintStopsTheExecutableAfterTheTrialUnderWay)
{
    TempDir dir;
    // About six seconds of Bayes trials unless stopped.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=14990\nLT=5\nN=20\n");
    const pid_t pid = SpawnBatchTool({"--method", "bayes", "--config", (dir / "bkonfig.ini").string(),
                             "--nrfile", GoldenFile("nrfile.txt").string(), "--output",
                             (dir / "run.csv").string()},
                            dir / "out", dir / "err");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(kill(pid, SIGINT), 0);
    const int status = WaitStatus(pid);
    const auto ended = std::chrono::steady_clock::now();
    const std::string err = ReadFile(dir / "err");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal; stderr: " << err;
    EXPECT_EQ(WEXITSTATUS(status), 130) << err;
    EXPECT_LT(ended - sent, std::chrono::seconds(3)) << "the run went on after the stop";

    const Csv csv = ParseCsv(ReadFile(dir / "run.csv"));
    const std::vector<std::string> lines = Lines(err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "stopped: after " + std::to_string(csv.rows.size()) + " trials");
    EXPECT_GE(csv.rows.size(), 1u);
    EXPECT_LT(csv.rows.size(), 14990u);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    // No temporary file is left beside the output.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
}

}  // namespace
}  // namespace sodrava::test
