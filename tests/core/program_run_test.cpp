// Runs whose objective is an external program, from the run start as the front ends make them.
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/RunStart.h"
#include "functions/ObjectiveFactory.h"
#include "support/BatchSupport.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Folder of the helper scripts, fixed at compile time. Commands put it in single quotes so that
// the shell keeps a path with blanks together.
const std::string kPrograms = SODRAVA_TEST_PROGRAMS;

FunctionSettings Program(const std::string& command, double timeLimit = 10.0)
{
    FunctionSettings settings;
    settings.name = kProgramName;
    settings.program = command;
    settings.timeLimit = timeLimit;
    return settings;
}

// A view whose WhileWaiting can ask the run to stop, as the desktop's stop button does.
class WaitingView : public RecordingView {
public:
    using RecordingView::RecordingView;
    void WhileWaiting() override
    {
        // waits is raised before the comparison and so starts at 1: the default stopAtWait of 0
        // never matches, and a positive one matches once.
        if (++waits == stopAtWait && stop)
            stop->Request();
    }
    // Borrowed: ProgramRun points it at its own StopRequest before the run starts.
    StopRequest* stop = nullptr;
    int stopAtWait = 0;
    int waits = 0;
};

// The settings file the run start reads (once, when its ConfigFile is made).
std::filesystem::path Settings(const TempDir& folder, const std::string& settings)
{
    WriteFile(folder / "bkonfig.ini", "[Parametrai]\n" + settings);
    return folder / "bkonfig.ini";
}

// The constructor makes the whole run, and a test then inspects the members. Their order matters:
// folder must exist before config reads a file in it, and trace before view is given its address.
struct ProgramRun {
    ProgramRun(Method method, const std::string& settings, const FunctionSettings& function,
               bool collect = false, int stopAtWait = 0)
        : config(Settings(folder, settings), '.')
    {
        view.stopAtWait = stopAtWait;
        RunContext context{trace, view, config, GoldenFile("nrfile.txt")};
        context.stop = &stop;
        context.collectProgramStderr = collect;
        view.stop = &stop;
        // The objective lives in this local until the constructor returns, which is longer than
        // the StartRun call that uses the context's plain pointer to it.
        const std::unique_ptr<RunObjective> objective =
            MakeRunObjective(function, 3, HostOf(context));
        context.objective = objective.get();
        try {
            // A FunctionError is kept as text in failure, which stays empty otherwise. An
            // exception of another type leaves the constructor and fails the test.
            StartRun(method, context, fields);
        } catch (const FunctionError& error) {
            failure = error.what();
        }
    }

    TempDir folder;
    SearchTrace trace;
    MainFields fields;
    StopRequest stop;
    WaitingView view{&trace};
    ConfigFile config;
    std::string failure;
};

TEST(ProgramRun, AMig1RunThroughTheEchoObjectiveIsTheBuiltInRunBitForBit)
{
    const std::string settings = "IT=400\nLT=10\nN=3\n";
    // Default function settings select the built-in objective.
    const ProgramRun own(Method::Mig1, settings, {});
    const ProgramRun program(Method::Mig1, settings, Program("'" SODRAVA_ECHO_OBJECTIVE "'"));
    ASSERT_EQ(program.failure, "");
    // IT=400 gives 401 trials, with indices 0 to 400.
    ASSERT_EQ(program.trace.TrialCount, 401);
    ASSERT_EQ(own.trace.TrialCount, 401);
    for (int t = 0; t < 401; ++t) {
        // Comparing bits also tells 0.0 from -0.0, which == does not.
        EXPECT_TRUE(SameBits(program.trace.Values[t], own.trace.Values[t])) << t;
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(SameBits(program.trace.Points[t][k], own.trace.Points[t][k]));
    }
    EXPECT_EQ(program.trace.BestTrial, own.trace.BestTrial);
}

// The trials before the failing one stay recorded; the desktop's text ends with the program's
// last error lines.
TEST(ProgramRun, AFailingProgramEndsTheRunAndKeepsTheTrialsBefore)
{
    for (const Method method : {Method::Mig1, Method::Lpmin, Method::Bayes, Method::Exkor}) {
        SCOPED_TRACE(TraitsOf(method).name);
        const ProgramRun run(method, "IT=100\nLT=5\nN=3\n",
                             Program("exec sh '" + kPrograms + "/writes_stderr.sh'"), true);
        EXPECT_NE(run.failure.find("Išorinė programa: atsakymas „bad“ nėra vienas skaičius"),
                  std::string::npos)
            << run.failure;
        // Trials are numbered from 0, so the number of the failing trial equals the count of those
        // recorded before it.
        EXPECT_NE(run.failure.find(" (bandymas " + std::to_string(run.trace.TrialCount) + ")."),
                  std::string::npos)
            << run.failure << " after " << run.trace.TrialCount;
        // The true passed above has the program's stderr collected, and its last line closes the
        // message.
        EXPECT_TRUE(run.failure.ends_with("eilute 12")) << run.failure;
        // A failure must not be mistaken for a requested stop.
        EXPECT_FALSE(run.trace.Stopped);
    }
}

TEST(ProgramRun, AStopWhileTheProgramThinksEndsTheRunAsStopped)
{
    // The script answers 1 to the first five points and sleeps 30 seconds on the sixth, so five
    // trials are recorded. The third wait requests the stop. The 60 second limit lies beyond the
    // sleep, so a timeout cannot be what ends the run.
    const ProgramRun run(
        Method::Mig1, "IT=100\nLT=5\nN=3\n",
        Program("n=0; while read -r l; do [ $n -ge 5 ] && sleep 30; echo 1; n=$((n+1)); done", 60.0),
        false, 3);
    // A stop is a normal end and does not surface as a FunctionError.
    EXPECT_EQ(run.failure, "");
    EXPECT_TRUE(run.trace.Stopped);
    EXPECT_EQ(run.trace.TrialCount, 5);
    EXPECT_GE(run.view.waits, 3);  // and on while the program ends
}

TEST(ProgramRun, ABlankCommandOrATimeLimitThatIsNotPositiveIsRefusedAtTheStart)
{
    try {
        // The refusal comes from making the objective, before there is any run or trace.
        MakeRunObjective(Program(" \t"), 3);
        ADD_FAILURE() << "a blank command started";
    } catch (const ExternalProgramError& error) {
        EXPECT_EQ(error.Fault(), ProgramFault::CannotStart);
        EXPECT_STREQ(error.what(), "Išorinė programa: komanda tuščia.");
    }
    // NaN fails every ordered comparison, so a check written as limit <= 0 would let it pass.
    // Infinity is refused as well, although it is positive.
    for (const double limit : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        try {
            MakeRunObjective(Program("cat", limit), 3);
            ADD_FAILURE() << limit;
        } catch (const FunctionError& error) {
            EXPECT_NE(std::string(error.what()).find("laiko riba FT"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace sodrava::test
