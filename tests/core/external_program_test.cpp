/*
 * Checks an objective whose values come from a child program: Evaluate sends a point to a shell
 * command and reads one line back, which has to be a single finite number. Most tests build an
 * ExternalProgram from Settings, note its process id, evaluate kPoint and let Finish or the
 * destructor end the program. They then check that the program is reaped and nothing it started is
 * left. The id has to be taken while the program object exists, and the check made after the
 * object is gone. The tests share process-wide state, such as the subreaper setting, descriptor 2
 * and the floating-point flags.
 */
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "functions/ExternalProgram.h"
#include "functions/ProgramAnswer.h"
#include "numerics/Task.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using namespace std::chrono_literals;

// exec replaces the command's shell with the script's, so the process id the tests watch is the
// script's own. The arguments are appended as they are and so have to begin with a space, as in "
// abc".
std::string Script(const std::string& name, const std::string& arguments = "")
{
    return "exec sh '" SODRAVA_TEST_PROGRAMS "/" + name + "'" + arguments;
}

const std::string kEcho = "'" SODRAVA_ECHO_OBJECTIVE "'";

// The 10 s limit leaves room on a slow machine, while the 200 ms end times keep the tests that go
// through SIGTERM and SIGKILL short. Tests that need the real end times assign ProgramEndTimes{}.
ExternalProgramSettings Settings(std::string command, int dimension = 3)
{
    ExternalProgramSettings settings;
    settings.command = std::move(command);
    settings.dimension = dimension;
    settings.timeLimit = 10.0;
    settings.endTimes = {200ms, 200ms};
    return settings;
}

// Orphans of the programs come to the test, so that it can tell when their group is empty.
class ExternalProgramTest : public ::testing::Test {
protected:
    // Without this, orphans would go to another reaper and waitpid here could not collect them. A
    // zombie still counts as a member of its group, so ExpectGone might then wait in vain.
    void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }

    // The program is reaped and no process of its group is left.
    static void ExpectGone(pid_t group)
    {
        // The result is -1 only if the program has already been collected: 0 would mean that it
        // still runs, and its own id that it was left as a zombie.
        EXPECT_EQ(::waitpid(group, nullptr, WNOHANG), -1);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            // A negative id addresses the whole group. The loop collects whatever has ended and
            // stops at 0, when members still run, or at -1, when no child of that group is left.
            while (::waitpid(-group, nullptr, WNOHANG) > 0) {
            }
            // Signal 0 delivers nothing and only asks whether the group exists; ESRCH says that
            // its last member is gone.
            if (::kill(-group, 0) == -1 && errno == ESRCH)
                return;
            std::this_thread::sleep_for(10ms);
        }
        ADD_FAILURE() << "process group " << group << " outlived its program";
    }
};

const double kPoint[] = {1.0, 0.5, 0.25};

TEST_F(ExternalProgramTest, EchoObjectiveGivesTheBuiltInValuesBitForBit)
{
    // The values are hard to carry as text: a negative zero, the smallest subnormal, the largest
    // finite double and neighbours of round decimals. Too few digits in either direction would
    // change some of them.
    const std::vector<std::vector<double>> points = {
        {0.1, 0.2, 0.3, 7.0, -1.0},
        {1.0 / 3.0, -2.0 / 3.0, 1e300, 0.0, 0.0},
        {-0.0, 5e-324, 2.2250738585072014e-308, 1e-7, 123456789.125},
        {1.7976931348623157e308, -1.7976931348623157e308, 0.7, 3.0, 4.0},
        {0.30000000000000004, 1.0 - 1e-16, 2.5, -3.5, 1e22},
    };
    ExternalProgram program(Settings(kEcho, 5));
    const pid_t pid = program.Process().Pid();
    // One process answers all 200 trials, each point 40 times, so a reply that slipped by one line
    // would be compared with the wrong point.
    for (int t = 0; t < 200; ++t) {
        const std::vector<double>& x = points[static_cast<std::size_t>(t) % points.size()];
        const double value = program.Evaluate(x.data(), t);
        // The comparison below takes -0.0 and 0.0 as equal, so the sign is checked separately.
        EXPECT_EQ(std::signbit(value), std::signbit(Mig1Objective(x.data())));
        EXPECT_EQ(value, Mig1Objective(x.data())) << "trial " << t;
    }
    EXPECT_EQ(program.Finish(), ProgramEnd::Exited);
    EXPECT_EQ(program.Process().Status(), 0);
    ExpectGone(pid);
}

TEST(ProgramAnswer, ReadsOneFiniteNumberAndNothingElse)
{
    struct Case {
        const char* line;
        AnswerFault fault;
        double value;
    };
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Blanks, tabs and a carriage return around the number are accepted, and so is one leading
    // plus. A number too small for a double becomes a zero that keeps its sign, while one too
    // large counts as not finite. A decimal comma, a hexadecimal number or a second number makes
    // the line invalid.
    const Case cases[] = {
        {"2.5", AnswerFault::None, 2.5},
        {" \t-17.25e-3 \r", AnswerFault::None, -17.25e-3},
        {"+3", AnswerFault::None, 3.0},
        {"1e-400", AnswerFault::None, 0.0},
        {"-1e-99999", AnswerFault::None, -0.0},
        {"4.9406564584124654e-324", AnswerFault::None, tiny},
        {"0.1", AnswerFault::None, 0.1},
        {"", AnswerFault::NotANumber, 0},
        {"   ", AnswerFault::NotANumber, 0},
        {"abc", AnswerFault::NotANumber, 0},
        {"1 2", AnswerFault::NotANumber, 0},
        {"1,5", AnswerFault::NotANumber, 0},
        {"1.5e", AnswerFault::NotANumber, 0},
        {"0x10", AnswerFault::NotANumber, 0},
        {"++1", AnswerFault::NotANumber, 0},
        {"+-1", AnswerFault::NotANumber, 0},
        {"+", AnswerFault::NotANumber, 0},
        {"nan", AnswerFault::NotFinite, 0},
        {"-inf", AnswerFault::NotFinite, 0},
        {"1e999", AnswerFault::NotFinite, 0},
        {"-1e99999", AnswerFault::NotFinite, 0},
    };
    for (const Case& c : cases) {
        const ProgramAnswer answer = ParseProgramAnswer(c.line);
        EXPECT_EQ(answer.fault, c.fault) << '"' << c.line << '"';
        // The value is compared only for accepted lines; the zeros beside the faults are fillers.
        if (c.fault == AnswerFault::None) {
            EXPECT_EQ(answer.value, c.value) << c.line;
            EXPECT_EQ(std::signbit(answer.value), std::signbit(c.value)) << c.line;
        }
    }
}

// Each fault ends the evaluation that meets it with its own text; the program is gone.
TEST_F(ExternalProgramTest, EveryFaultEndsTheTrialAndThePrograms)
{
    test::TempDir folder;
    // The file exists without execute permission, so the shell finds it but cannot run it and
    // exits with 126 rather than the 127 of a missing command.
    test::WriteFile(folder / "plain.txt", "echo 1\n");
    ::chmod((folder / "plain.txt").c_str(), 0644);
    struct Case {
        std::string command;
        int answered;  // trials that succeed before the fault
        ProgramFault fault;
        std::string says;
        bool pause = false;  // lets the program get where it fails before the next line
    };
    // Some commands depend on shell details. The trailing "; true" keeps the outer shell waiting
    // instead of replacing itself with the inner one. '%05000d' pads the number to 5000 digits,
    // more than the 4096 bytes a line may have. exits_early.sh runs with and without the pause, so
    // that its exit can fall before the next line is written or after it.
    const std::vector<Case> cases = {
        {"/nonexistent/program", 0, ProgramFault::CannotStart, "komanda nerasta, kodas 127"},
        {"'" + (folder / "plain.txt").string() + "'", 0, ProgramFault::CannotStart,
         "komandos negalima vykdyti, kodas 126"},
        // Gone before the next line is written: that write must not raise SIGPIPE.
        {Script("exits_early.sh"), 1, ProgramFault::ExitedEarly, "išėjo su kodu 3", true},
        {Script("exits_early.sh"), 1, ProgramFault::ExitedEarly, "išėjo su kodu 3"},
        {"read -r line; kill -USR1 $$", 0, ProgramFault::ExitedEarly, "signalu SIGUSR1"},
        // Exited, while what it started keeps its output open.
        {"sleep 30 <&0 & read -r l; echo 1; read -r l; echo 1", 2, ProgramFault::ExitedEarly,
         "baigė darbą anksčiau laiko (išėjo su kodu 0)"},
        {Script("closes_output.sh"), 1, ProgramFault::ClosedOutput, "uždarė savo išvestį"},
        // Closed by what the shell started while the shell, waiting, holds it: once a time-out.
        {"sh -c 'read -r l; echo 1; exec >&-; sleep 30'; true", 1, ProgramFault::ClosedOutput,
         "uždarė savo išvestį anksčiau laiko"},
        {"read -r l; echo 1; exec 0<&-; sleep 30", 1, ProgramFault::ClosedInput,
         "uždarė savo įvestį", true},
        {Script("answers.sh", " abc"), 0, ProgramFault::NotANumber, "atsakymas „abc“ nėra vienas"},
        {Script("answers.sh", " '1 2'"), 0, ProgramFault::NotANumber, "„1 2“"},
        {Script("answers.sh", " ''"), 0, ProgramFault::NotANumber, "„“"},
        {"while read -r l; do printf '1\\n2\\n'; done", 0, ProgramFault::NotANumber,
         "daugiau nei viena eilute"},
        {"while read -r l; do printf '%05000d\\n' 1; done", 0, ProgramFault::NotANumber,
         "ilgesnė nei 4096 baitų"},
        {Script("answers.sh", " nan"), 0, ProgramFault::NotFinite, "„nan“ nėra baigtinis"},
        {Script("answers.sh", " 1e999"), 0, ProgramFault::NotFinite, "„1e999“"},
        {Script("too_slow.sh"), 0, ProgramFault::TooSlow, "neatsakė per laiko ribą 0.25 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ExternalProgramSettings settings = Settings(c.command);
        settings.timeLimit = 0.25;
        // Construction lies outside the try block, so even a command that cannot start has to
        // report its fault from Evaluate. The optional lets the program be destroyed while the
        // case and its process id stay in scope.
        std::optional<ExternalProgram> program(std::in_place, std::move(settings));
        const pid_t pid = program->Process().Pid();
        // Trials 0 to answered - 1 succeed and the one numbered answered fails. With answered = 2,
        // trials 0 and 1 give 1.0 and the message has to end its sentence with "(bandymas 2).".
        for (int t = 0; t < c.answered; ++t)
            EXPECT_EQ(program->Evaluate(kPoint, t), 1.0);
        if (c.pause)
            std::this_thread::sleep_for(300ms);
        try {
            program->Evaluate(kPoint, c.answered);
            ADD_FAILURE() << "no error";
        } catch (const ExternalProgramError& error) {
            // Said at the limit while the program still runs: its end comes after the message.
            if (c.fault == ProgramFault::TooSlow || c.command.ends_with("; true")) {
                EXPECT_EQ(::kill(pid, 0), 0);
            }
            EXPECT_EQ(error.Fault(), c.fault);
            EXPECT_EQ(error.Trial(), c.answered);
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("Išorinė programa: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.says), std::string::npos) << text;
            EXPECT_NE(text.find("(bandymas " + std::to_string(c.answered) + ")."),
                      std::string::npos)
                << text;
        }
        // Some faults leave the program running, so the destructor has to end it before the group
        // is checked.
        program.reset();
        ExpectGone(pid);
    }
}

// Input closed, then the grace to exit, SIGTERM, SIGKILL, to the whole group.
TEST_F(ExternalProgramTest, TheEndIsEnforcedStepByStep)
{
    struct Case {
        std::string command;
        ProgramEnd end;
    };
    const Case cases[] = {
        {kEcho, ProgramEnd::Exited},
        {Script("leaves_child.sh"), ProgramEnd::Exited},
        {Script("ignores_closed_input.sh"), ProgramEnd::Terminated},
        {Script("ignores_sigterm.sh"), ProgramEnd::Killed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        pid_t pid = -1;
        {
            ExternalProgram program(Settings(c.command));
            pid = program.Process().Pid();
            // An answer shows that the script is up and running. A signal sent while it was still
            // starting could end it differently from what the case expects.
            program.Evaluate(kPoint, 0);
            EXPECT_EQ(program.Finish(), c.end);
            // A second Finish has to return the same end and not start the steps again; the
            // destructor then meets a program already finished.
            EXPECT_EQ(program.Finish(), c.end);
        }
        ExpectGone(pid);
    }
}

TEST_F(ExternalProgramTest, TheDestructorEndsAProgramThatNeverAnswered)
{
    pid_t pid = -1;
    {
        // Neither Evaluate nor Finish is called, so the whole ending, with a script that ignores
        // SIGTERM, falls to the destructor.
        ExternalProgram program(Settings(Script("ignores_sigterm.sh")));
        pid = program.Process().Pid();
    }
    ExpectGone(pid);
}

TEST_F(ExternalProgramTest, ItHasFiveSecondsToExitByItself)
{
    // The loop ends when the input is closed, and the shell then sleeps for 1 s. That exceeds the
    // 200 ms set by Settings but fits the default grace, so a shorter grace would show up as
    // Terminated.
    ExternalProgramSettings settings = Settings("while read -r l; do echo 1; done; sleep 1");
    settings.endTimes = ProgramEndTimes{};
    ExternalProgram program(std::move(settings));
    program.Evaluate(kPoint, 0);
    EXPECT_EQ(program.Finish(), ProgramEnd::Exited);
}

TEST_F(ExternalProgramTest, CollectedStandardErrorEndsTheErrorText)
{
    ExternalProgramSettings settings = Settings(Script("writes_stderr.sh"));
    settings.collectStderr = true;
    ExternalProgram program(std::move(settings));
    // The script writes one numbered line per trial, so after trials 0 to 12 there are 13 lines,
    // of which the last ten, 3 to 12, are kept.
    for (int t = 0; t < 12; ++t)
        program.Evaluate(kPoint, t);
    try {
        program.Evaluate(kPoint, 12);
        FAIL() << "no error";
    } catch (const ExternalProgramError& error) {
        const std::string text = error.what();
        EXPECT_EQ(error.Fault(), ProgramFault::NotANumber);
        std::string tail;
        for (int k = 3; k <= 12; ++k)
            tail += "\neilute " + std::to_string(k);
        EXPECT_NE(text.find("(bandymas 12).\n\nKlaidų išvestis (paskutinės eilutės):" + tail),
                  std::string::npos)
            << text;
        // Nothing may follow the collected lines. tail begins with a newline that belongs to the
        // message, so StderrTail is compared without it.
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_EQ(program.StderrTail(), tail.substr(1));
    }
}

TEST_F(ExternalProgramTest, StandardErrorGoesToOursUnlessCollected)
{
    test::TempDir folder;
    const std::string file = (folder / "stderr.txt").string();
    const int saved = ::dup(2);
    // The program inherits descriptor 2 when it starts, so the redirection has to be in place
    // first. dup2 clears close-on-exec on its copy, so descriptor 2 reaches the program while this
    // extra one does not.
    const int redirected = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(redirected, 0);
    ::dup2(redirected, 2);
    ::close(redirected);
    {
        // The inner scope ends the program before descriptor 2 is restored and the file is read,
        // so both lines are there by then.
        ExternalProgram program(Settings(Script("writes_stderr.sh")));
        program.Evaluate(kPoint, 0);
        program.Evaluate(kPoint, 1);
        EXPECT_EQ(program.StderrTail(), "");
    }
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(test::ReadFile(file), "eilute 0\neilute 1\n");
}

// A stop ends the wait at once, and the program without its grace; the tick runs meanwhile.
TEST_F(ExternalProgramTest, AStopEndsTheWaitAndTheProgram)
{
    // Declared before the program because the settings keep its address for the whole wait.
    StopRequest stop;
    std::atomic<int> ticks{0};
    ExternalProgramSettings settings = Settings(Script("too_slow.sh"));
    // The time limit is far away, so only the stop can end this wait.
    settings.timeLimit = 60.0;
    settings.endTimes = ProgramEndTimes{};
    settings.wait.stop = &stop;
    settings.wait.tick = [&] {
        // volatile keeps the division from being worked out at compile time, so each tick really
        // raises the divide-by-zero flag. Evaluate has to hide that flag from its caller, which is
        // what the check after the stop tests.
        volatile double zero = 0.0;
        static_cast<void>(1.0 / zero);  // as a repaint may
        if (++ticks == 4)
            stop.Request();
    };
    ExternalProgram program(std::move(settings));
    const pid_t pid = program.Process().Pid();
    const auto start = std::chrono::steady_clock::now();
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        program.Evaluate(kPoint, 7);
        FAIL() << "no error";
    } catch (const ExternalProgramError& error) {
        EXPECT_EQ(error.Fault(), ProgramFault::Stopped);
        EXPECT_STREQ(error.what(),
                     "Išorinė programa: sustabdyta laukiant atsakymo (bandymas 7).");
    }
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);  // the exit grace is 5 s
    EXPECT_GE(ticks.load(), 4);
    // A stop skips the grace after closing the input, so the first step that can end the program
    // is SIGTERM.
    EXPECT_EQ(program.Finish(), ProgramEnd::Terminated);
    ExpectGone(pid);
}

TEST_F(ExternalProgramTest, ProgramsOnSeveralThreadsKeepToTheirOwn)
{
    constexpr int kThreads = 4;
    // Each thread writes only its own element of a vector whose size is already fixed, so no lock
    // is needed. The initial -1 makes an element that was never written fail the check after the
    // join.
    std::vector<int> mismatches(kThreads, -1);
    std::vector<std::thread> threads;
    for (int k = 0; k < kThreads; ++k) {
        threads.emplace_back([k, &mismatches] {
            ExternalProgram program(Settings(kEcho));
            int wrong = 0;
            for (int t = 0; t < 2000; ++t) {
                // The second coordinate differs by thread and the first by trial, so that the
                // points sent at any moment differ between the programs.
                const double x[] = {0.001 * t, 1.0 + k, 0.5};
                wrong += program.Evaluate(x, t) != Mig1Objective(x);
            }
            mismatches[static_cast<std::size_t>(k)] = wrong;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int wrong : mismatches)
        EXPECT_EQ(wrong, 0);
}

// A process that is gone, not even a zombie of ours; killed when it is not, so that no test
// leaves it behind.
void ExpectProcessGone(pid_t pid)
{
    // pid has to be positive: for kill, -1 means every process it may signal, and the last step
    // here sends SIGKILL. That is why callers check the result of PidIn first.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        ::waitpid(pid, nullptr, WNOHANG);
        if (::kill(pid, 0) == -1 && errno == ESRCH)
            return;
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "process " << pid << " outlived its program";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// The pid a program's descendant wrote into `file`, once it is there.
pid_t PidIn(const std::filesystem::path& file)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = test::ReadFile(file);
        // The final newline shows that the whole number has been written; a shorter text could be
        // cut off in the middle of the digits.
        if (!text.empty() && text.back() == '\n')
            return static_cast<pid_t>(std::stol(text));
        std::this_thread::sleep_for(10ms);
    }
    ADD_FAILURE() << "no pid in " << file;
    return -1;
}

// "setsid sleep" in the background of an answering program: a process of another session and
// group, which once was reparented to init and outlived every run.
std::string LeavesEscapee(const std::filesystem::path& file)
{
    // The single quotes leave $$ to the inner shell, and exec keeps that id for the sleep. Writing
    // to a .tmp name and moving it makes the pid appear complete or not at all. The redirections
    // keep the sleep from holding the program's pipes open.
    return "setsid sh -c 'echo $$ > " + file.string() +
           ".tmp; mv " + file.string() + ".tmp " + file.string() +
           "; exec sleep 30' </dev/null >/dev/null 2>&1 & "
           "while read -r l; do echo 1; done";
}

TEST_F(ExternalProgramTest, ProcessesThatLeftTheGroupEndWithTheProgram)
{
    test::TempDir dir;
    const auto file = dir / "escapee";
    pid_t escapee = -1;
    {
        ExternalProgram program(Settings(LeavesEscapee(file)));
        EXPECT_EQ(program.Evaluate(kPoint, 0), 1.0);
        escapee = PidIn(file);
        ASSERT_GT(escapee, 0);
        // Confirms that the process really left the program's session; otherwise ending the group
        // would be enough and the test would show nothing more.
        EXPECT_NE(::getsid(escapee), ::getsid(program.Process().Pid()));
        EXPECT_EQ(program.Finish(), ProgramEnd::Exited);
    }
    ExpectProcessGone(escapee);
}

// A run's process that dies without ending its program, even by SIGKILL, takes the program and
// whatever it started with it.
TEST_F(ExternalProgramTest, TheProgramDiesWithTheProcessThatStartedIt)
{
    test::TempDir dir;
    const auto file = dir / "escapee";
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t owner = ::fork();
    ASSERT_GE(owner, 0);
    // The forked process owns the program and sends its id only after an answer, then waits to be
    // killed. SIGKILL gives it no chance to run a destructor, so the ending cannot depend on one.
    if (owner == 0) {
        ExternalProgram program(Settings(LeavesEscapee(file)));
        program.Evaluate(kPoint, 0);
        const pid_t pid = program.Process().Pid();
        static_cast<void>(::write(channel[1], &pid, sizeof pid));
        ::pause();
        ::_exit(0);
    }
    ::close(channel[1]);
    pid_t pid = -1;
    // The parent has closed its own write end, so if the owner dies early, the read returns 0
    // instead of blocking.
    ASSERT_EQ(::read(channel[0], &pid, sizeof pid), static_cast<ssize_t>(sizeof pid));
    ::close(channel[0]);
    // Read before the owner is killed, since the descendant might otherwise die before it has
    // written its id.
    const pid_t escapee = PidIn(file);
    ::kill(owner, SIGKILL);
    ASSERT_EQ(::waitpid(owner, nullptr, 0), owner);
    ExpectProcessGone(pid);
    if (escapee > 0)
        ExpectProcessGone(escapee);
}

}  // namespace
}  // namespace sodrava
