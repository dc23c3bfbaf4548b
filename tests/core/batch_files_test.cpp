// The batch tool's files: --output replaced only by a finished run and never over an input, its
// temporary file unique, pipes and devices written through, links followed, signals leaving
// nothing behind; inputs that are missing, special or too large refused at once.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "params/AtomicFile.h"
#include "support/BatchSupport.h"
#include "support/ProcessSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

namespace fs = std::filesystem;


// Uses lstat, so a link would give its own inode and not its target's. Equal numbers before and
// after a run show that the file was written in place, since a replacement put there by rename
// brings its own inode.
ino_t Inode(const fs::path& file)
{
    // Zeroed, so that a failed lstat, which is reported without ending the test, returns 0 and not
    // a random number.
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_ino;
}

// A temporary file that only has a name when the file system cannot do without one.
class NamedTemporaries : public FileSteps {
public:
    // Everything else is inherited from FileSteps; only this answer sends the code under test to
    // its named temporary.
    bool UnnamedTemporaries() const override { return false; }
};

// The check once with the system's unnamed temporaries, once with named ones.
template <class Check>
void WithEachKindOfTemporary(Check check)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named temporary" : "unnamed temporary");
        const NamedTemporaries namedSteps;
        const FileSteps systemSteps;
        // Declared after both step objects, so it is destroyed before the one it refers to.
        const ScopedFileSteps scope(named ? static_cast<const FileSteps&>(namedSteps) : systemSteps);
        check();
    }
}

// --- The output over an input ---

TEST(BatchOutputOverAnInput, IsRefusedBeforeAnythingRuns)
{
    TempDir dir;
    const fs::path config = dir / "bkonfig.ini";
    const std::string settings = "[Parametrai]\nIT=5\n";
    WriteFile(config, settings);
    fs::copy_file(GoldenFile("nrfile.txt"), dir / "nrfile.txt");
    fs::create_symlink(config, dir / "link.ini");
    // Kept as it was before the runs, to compare after each case.
    const std::string sequence = ReadFile(dir / "nrfile.txt");
    // The same file is reached by an equal path, by a path with an extra "." and through a link,
    // so comparing the path texts alone would miss two of the cases.
    const struct {
        const char* name;
        fs::path output;
        const char* message;
    } cases[] = {
        {"the same path", config, "--output and --config name the same file"},
        {"another spelling", dir / "." / "bkonfig.ini", "--output and --config name the same file"},
        {"a link to it", dir / "link.ini", "--output and --config name the same file"},
        {"the sequence file", dir / "nrfile.txt", "--output and --nrfile name the same file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchResult result =
            RunBatch({"--method", "mig1", "--config", config.string(), "--nrfile",
                      (dir / "nrfile.txt").string(), "--output", c.output.string()});
        EXPECT_EQ(result.code, 2);
        // Only the first line is compared; further lines may follow it.
        EXPECT_EQ(Lines(result.err).at(0), std::string("sodrava-batch: ") + c.message);
        EXPECT_EQ(ReadFile(config), settings);
        EXPECT_EQ(ReadFile(dir / "nrfile.txt"), sequence);
    }
    // The same three names as before the runs: no output and no temporary was made.
    EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{"bkonfig.ini", "link.ini", "nrfile.txt"}));
}

// "--program 'python3 model.py' --output model.py" replaced the model with its own trials.
TEST(BatchOutputOverAnInput, TheProgramsFilesAreRefusedAsOutput)
{
    TempDir dir;
    // A working model that answers 1 to each line it reads, so the last run of this test can use
    // it too.
    const std::string script = "while read -r l; do echo 1; done\n";
    WriteFile(dir / "model.sh", script);
    WriteFile(dir / "mymodel", "#!/bin/sh\n" + script);
    // The shell script above is started through sh, but this one is run as a command and needs the
    // execute permission.
    ASSERT_EQ(::chmod((dir / "mymodel").c_str(), 0755), 0);
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=5\nF=program\nFP=sh '" +
                                       (dir / "model.sh").string() + "'\n");
    // Copied into a string before PATH is changed, for the pointer from getenv may not outlive
    // setenv. The test folder then goes first in PATH, so that "mymodel" is found there.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.Path().string() + ":" + path).c_str(), 1);
    const char* option = "sodrava-batch: --output and --program name the same file";
    const struct {
        const char* name;
        std::vector<std::string> program;
        fs::path output;
        const char* said;
    } cases[] = {
        {"its script", {"--program", "sh " + (dir / "model.sh").string()}, dir / "model.sh", option},
        {"its quoted script", {"--program", "sh '" + (dir / "model.sh").string() + "'"},
         dir / "model.sh", option},
        // Named as the user gave it, not as an option they did not type.
        {"the settings' program", {}, dir / "model.sh",
         "sodrava-batch: --output and the settings' FP command name the same file"},
        {"its command on PATH", {"--program", "mymodel"}, dir / "mymodel", option},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file, with its own FP command, is passed in every case. When --program is
        // given as well, the message must name the option.
        std::vector<std::string> arguments = {"--method", "mig1", "--config",
                                              (dir / "bkonfig.ini").string(), "--output",
                                              c.output.string()};
        // The third case adds nothing here, which leaves the FP command of the settings as the
        // program.
        arguments.insert(arguments.end(), c.program.begin(), c.program.end());
        const BatchResult result = RunBatch(arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(Lines(result.err).at(0), c.said);
    }
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(ReadFile(dir / "model.sh"), script);
    EXPECT_EQ(ReadFile(dir / "mymodel"), "#!/bin/sh\n" + script);
    // Another output is written as usual.
    const BatchResult taken = RunBatch({"--method", "mig1", "--config", (dir / "bkonfig.ini").string(),
                                        "--output", (dir / "trials.csv").string()});
    // The same settings and program with an output of their own succeed, so the refusals above
    // came from the clash of names and not from the program.
    EXPECT_EQ(taken.code, 0) << taken.err;
}

// --- Replaced only by a finished run ---

TEST(BatchOutputOfAFailedRun, LeavesAnEarlierFileAsItWasAndSaysSo)
{
    TempDir dir;
    const fs::path output = dir / "trials.csv";
    WriteFile(output, "earlier results\n");
    // A sequence file that does not exist makes the run fail after --output was accepted.
    const std::vector<std::string> missingSequence = {
        "--method", "mig1", "--nrfile", (dir / "none.txt").string(), "--output", output.string()};
    const BatchResult failed = RunBatch(missingSequence);
    EXPECT_EQ(failed.code, 1);
    // The whole of standard error is compared: the run's error first, then what became of the
    // output.
    EXPECT_EQ(failed.err, "error: File not found\nsodrava-batch: " + output.string() +
                              " left as it was\n");
    EXPECT_EQ(ReadFile(output), "earlier results\n");

    // Without an earlier file nothing can be "left as it was", so the same failure has to say "not
    // written" and leave the folder empty.
    fs::remove(output);
    const BatchResult fresh = RunBatch(missingSequence);
    EXPECT_EQ(fresh.code, 1);
    EXPECT_EQ(Lines(fresh.err).back(), "sodrava-batch: " + output.string() + " not written");
    EXPECT_TRUE(NamesIn(dir.Path()).empty());
}

// --- The temporary file ---

TEST(BatchOutputTemporary, NeverTouchesAFileOrLinkOfTheUsers)
{
    WithEachKindOfTemporary([] {
        TempDir dir;
        const fs::path output = dir / "trials.csv";
        // The names a temporary once had: the user's own file and a link planted at it.
        WriteFile(dir / "trials.csv.part", "the user's own\n");
        // If the tool opened the planted name and followed the link, its trials would land in this
        // file.
        WriteFile(dir / "victim", "not to be written\n");
        fs::create_symlink(dir / "victim", dir / ".trials.csv.tmp1");
        const BatchResult result = RunBatch({"--method", "mig1", "--output", output.string()});
        ASSERT_EQ(result.code, 0) << result.err;
        // A second run without --output gives the expected text; the same settings and sequence
        // make the same trials.
        EXPECT_EQ(ReadFile(output), RunBatch({"--method", "mig1"}).out);
        EXPECT_EQ(ReadFile(dir / "trials.csv.part"), "the user's own\n");
        EXPECT_EQ(ReadFile(dir / "victim"), "not to be written\n");
        EXPECT_TRUE(fs::is_symlink(dir / ".trials.csv.tmp1"));
        // The full list of names also shows that no temporary of the tool's own is left, whatever
        // it was called.
        EXPECT_EQ(NamesIn(dir.Path()), (std::set<std::string>{".trials.csv.tmp1", "trials.csv",
                                                              "trials.csv.part", "victim"}));
    });
}

TEST(BatchOutputTemporary, NamesUpToTheSystemsLimitWork)
{
    WithEachKindOfTemporary([] {
        TempDir dir;
        // With a limit of 255 bytes for a name, 240 leaves 15 for anything added to it and 255
        // leaves none, so a temporary named by lengthening the output's name would fail.
        for (const std::size_t length : {240u, 255u}) {
            const fs::path output = dir / std::string(length, 'a');
            const BatchResult result = RunBatch({"--method", "mig1", "--output", output.string()});
            ASSERT_EQ(result.code, 0) << result.err;
            EXPECT_EQ(ReadFile(output), RunBatch({"--method", "mig1"}).out);
        }
        // One output for each length and nothing else.
        EXPECT_EQ(NamesIn(dir.Path()).size(), 2u);
    });
}

// Two runs used to share one "FILE.part": a 58 MB mixture, and one of them reported success.
TEST(BatchOutputTemporary, TwoRunsAtOnceEachLeaveAWholeFileOfOneRun)
{
    TempDir dir;
    const fs::path output = dir / "trials.csv";
    std::vector<std::string> expected;
    // The two runs differ only in the lower bound of all 40 variables, which gives each its own
    // CSV.
    for (const char* lower : {"0", "-1"}) {
        const fs::path config = dir / (std::string("run") + lower + ".ini");
        // Many trials of many variables make large files, so that the two runs are likely to write
        // at the same time.
        std::string settings = "[Parametrai]\nIT=14999\nN=40\n";
        for (int i = 1; i <= 40; ++i)
            settings += "XZ" + std::to_string(i) + "=" + lower + "\n";
        WriteFile(config, settings);
        expected.push_back(RunBatch({"--method", "mig1", "--config", config.string()}).out);
    }
    // If both runs gave the same text, the check below could not tell which run a piece came from,
    // and a mixture would pass.
    ASSERT_NE(expected[0], expected[1]);
    // Whether the writes overlap depends on timing, so the race is run three times.
    for (int round = 0; round < 3; ++round) {
        // Both tools are started before either is waited for; waiting inside the first loop would
        // run them one after the other.
        std::vector<pid_t> runs;
        for (const char* lower : {"0", "-1"})
            runs.push_back(SpawnBatchTool(
                {"--method", "mig1", "--quiet", "--config",
                 (dir / (std::string("run") + lower + ".ini")).string(), "--nrfile",
                 GoldenFile("nrfile.txt").string(), "--output", output.string()},
                dir / (std::string("out") + lower), dir / (std::string("err") + lower)));
        for (const pid_t pid : runs) {
            const int status = WaitStatus(pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        // Whichever run replaces the file last wins, so either text is right, but only as a whole.
        const std::string written = ReadFile(output);
        EXPECT_TRUE(written == expected[0] || written == expected[1])
            << "a file of neither run, " << written.size() << " bytes";
    }
    // Two settings files, two outs, two errs and trials.csv make 7; the rounds reuse the same
    // names.
    EXPECT_EQ(NamesIn(dir.Path()).size(), 7u) << "a temporary file was left";
}

// --- Special files and links ---

TEST(BatchOutputSpecialFile, IsWrittenThroughAndNeverReplaced)
{
    TempDir dir;
    const std::string csv = RunBatch({"--method", "mig1"}).out;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The reader needs a thread of its own: opening a pipe for writing waits until someone opens
    // it for reading, and the run below would otherwise wait in this same thread.
    std::future<std::string> read = std::async(std::launch::async, [&] { return ReadFile(pipe); });
    const BatchResult throughPipe = RunBatch({"--method", "mig1", "--output", pipe.string()});
    EXPECT_EQ(throughPipe.code, 0) << throughPipe.err;
    // get() returns once the reader has seen the end of the pipe, which comes when the tool closes
    // it.
    EXPECT_EQ(read.get(), csv);
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A replaced /dev/null would have another inode, or be no character device any more; both are
    // checked after the run.
    const ino_t null = Inode("/dev/null");
    const BatchResult throughNull = RunBatch({"--method", "mig1", "--output", "/dev/null"});
    EXPECT_EQ(throughNull.code, 0) << throughNull.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(Inode("/dev/null"), null);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"pipe"});
}

TEST(BatchOutputSpecialFile, StandardOutputIsTheCallersFileAndStaysIt)
{
    // /dev/stdout leads to the file the caller redirected into; replacing it would cut that off.
    TempDir dir;
    const fs::path out = dir / "out";
    WriteFile(out, "the caller's first line\n");
    // Opened as a shell does for ">>": with O_APPEND the trials go after the caller's first line.
    const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const ino_t before = Inode(out);
    const pid_t pid = fork();
    // The child makes the file its standard output and becomes the tool. If exec fails it leaves
    // by _exit, so that it does not run the test program's own exit handlers, and 127 fails the
    // check below.
    if (pid == 0) {
        ::dup2(fd, 1);
        ::execl(SODRAVA_BINARY_DIR "/tools/sodrava-batch", "sodrava-batch", "--method", "mig1",
                "--quiet", "--nrfile", GoldenFile("nrfile.txt").c_str(), "--config",
                GoldenFile("mig1-default.ini").c_str(), "--output", "/dev/stdout",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fd);
    const int status = WaitStatus(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The same inode, with the first line still in front, shows that the caller's file was added
    // to and not replaced.
    EXPECT_EQ(Inode(out), before);
    EXPECT_EQ(ReadFile(out), "the caller's first line\n" + RunBatch({"--method", "mig1"}).out);

    // Standard output into a pipe: /proc names no file there.
    const std::string command = "'" SODRAVA_BINARY_DIR "/tools/sodrava-batch' --method mig1 "
                                "--quiet --nrfile '" + GoldenFile("nrfile.txt").string() +
                                "' --config '" + GoldenFile("mig1-default.ini").string() +
                                "' --output /dev/stdout | cat";
    FILE* const pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string piped;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        piped.append(buffer, got);
    // The shell returns the status of the last command, here cat, so it is the comparison of the
    // text that shows the tool wrote all its trials.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(piped, RunBatch({"--method", "mig1"}).out);
}

TEST(BatchOutputLink, ReplacesItsTargetAndKeepsTheLink)
{
    TempDir dir;
    fs::create_directory(dir / "results");
    WriteFile(dir / "results" / "trials.csv", "earlier\n");
    // The target is relative to the link's folder, not to the folder the test runs in; the tool
    // has to resolve it from there.
    fs::create_symlink("results/trials.csv", dir / "latest.csv");
    const BatchResult result =
        RunBatch({"--method", "mig1", "--output", (dir / "latest.csv").string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(dir / "latest.csv"));
    EXPECT_EQ(fs::read_symlink(dir / "latest.csv"), "results/trials.csv");
    EXPECT_EQ(ReadFile(dir / "results" / "trials.csv"), RunBatch({"--method", "mig1"}).out);
    // A temporary made beside the target would show here if it were left.
    EXPECT_EQ(NamesIn(dir / "results"), std::set<std::string>{"trials.csv"});
}

// --- Signals ---

TEST(BatchOutputSignals, TerminateAndHangUpLeaveNoTemporaryAndTheOldFile)
{
    for (const int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir dir;
        // Nearly 15000 trials of the bayes method in 20 variables, to keep the tool busy well past
        // the half second before the signal.
        WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=14990\nLT=5\nN=20\n");
        WriteFile(dir / "trials.csv", "earlier\n");
        const pid_t pid = SpawnBatchTool(
            {"--method", "bayes", "--config", (dir / "bkonfig.ini").string(), "--nrfile",
             GoldenFile("nrfile.txt").string(), "--output", (dir / "trials.csv").string()},
            dir / "out", dir / "err");
        // The check guards the kill below: given -1 as the process, kill would signal every
        // process this user may signal.
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_EQ(::kill(pid, signal), 0);
        const int status = WaitStatus(pid);
        // The tool has to die of the signal itself, so that its parent sees the true cause, and
        // not exit with a code after cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(ReadFile(dir / "trials.csv"), "earlier\n");
        EXPECT_EQ(Lines(ReadFile(dir / "err")).back(),
                  "sodrava-batch: " + (dir / "trials.csv").string() + " left as it was");
        // Only the two files written here and the two that take the tool's output remain.
        EXPECT_EQ(NamesIn(dir.Path()),
                  (std::set<std::string>{"bkonfig.ini", "err", "out", "trials.csv"}));
    }
}

// A pipe nobody reads once held the tool in its open, deaf to Ctrl+C; SIGTERM then blamed the
// file. The wait ends at either; a reader that comes takes the trials.
TEST(BatchOutputSignals, AWaitForAPipesReaderEndsAtAStop)
{
    // SIGINT ends in an ordinary exit with 130, which is 128 + 2 as shells report it; SIGTERM ends
    // the process by the signal.
    const struct {
        int signal;
        bool exits130;
    } cases[] = {{SIGINT, true}, {SIGTERM, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        TempDir dir;
        const fs::path pipe = dir / "pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const pid_t pid = SpawnBatchTool({"--method", "mig1", "--nrfile",
                                          GoldenFile("nrfile.txt").string(), "--output",
                                          pipe.string()},
                                         dir / "out", dir / "err");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // With WNOHANG, 0 means that the child still runs. Had it ended, this call would return
        // its number.
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "it did not wait for a reader";
        ASSERT_EQ(::kill(pid, c.signal), 0);
        const int status = WaitStatus(pid);
        if (c.exits130)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        // The message is all there is on standard error, with no complaint about the pipe as a
        // file.
        EXPECT_EQ(ReadFile(dir / "err"),
                  "stopped while waiting for a reader of " + pipe.string() + "\n");
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
}

// A program past its time limit was reported only after its end sequence (5 s more); the
// message now comes at the limit, the end after it.
TEST(BatchProgram, ATimeOutIsSaidBeforeTheProgramIsEnded)
{
    TempDir dir;
    // The shell writes its own process number and exec then puts sleep in its place under the same
    // number, so the file names the very process the tool has to end. Its 30 s are far past the
    // limit of 0.3 s.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nF=program\nFT=0.3\nFP=echo $$ > '" +
                                       (dir / "pid").string() + "'; exec sleep 30\n");
    const pid_t tool = SpawnBatchTool({"--method", "mig1", "--config",
                                       (dir / "bkonfig.ini").string(), "--nrfile",
                                       GoldenFile("nrfile.txt").string(), "--quiet"},
                                      dir / "out", dir / "err");
    ASSERT_GT(tool, 0);
    // Bounds the wait, so that a message that never comes fails the test and does not hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Both are awaited: the message, and the process number that the checks below need.
    while ((ReadFile(dir / "err").find("error: ") == std::string::npos ||
            ReadFile(dir / "pid").empty()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string said = ReadFile(dir / "err");
    EXPECT_NE(said.find("neatsakė per laiko ribą 0.3 s (bandymas 0)"), std::string::npos) << said;
    const pid_t program = static_cast<pid_t>(std::stol(ReadFile(dir / "pid")));
    // Signal 0 delivers nothing and only asks whether the process exists. It has to be asked right
    // after the message appears, while the tool is still ending the program.
    EXPECT_EQ(::kill(program, 0), 0) << "the program was ended before the message";
    const int status = WaitStatus(tool);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    // Once the tool has exited, the program must be gone. An ended process that nobody has waited
    // for would still be found here, so this also needs it to be reaped.
    EXPECT_EQ(::kill(program, 0), -1);
}

// --- Inputs ---

TEST(BatchInputs, ASettingsFileThatCannotBeReadEndsTheRunAtOnce)
{
    TempDir dir;
    // Opening this pipe for an ordinary read would wait for a writer that never comes, so the tool
    // has to look at the kind of file first.
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.ini");
    {
        // Sparse: 129 MB on the disk's books, nothing on the disk.
        std::ofstream large(dir / "large.ini");
        // One byte written at offset 129 * 2^20 - 1 makes the size exactly 129 MB, 1 MB over the
        // limit. The block closes the stream, so the size is in place before the tool looks.
        large.seekp((129 << 20) - 1);
        large.put('\n');
    }
    // The first two reasons are the system's own error texts; the others are the tool's, for files
    // that could be opened but would block, never end or fill the memory.
    const struct {
        fs::path config;
        std::string reason;
    } cases[] = {
        {dir / "typo.ini", "No such file or directory"},
        {dir / "folder.ini", "Is a directory"},
        {dir / "pipe.ini", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir / "large.ini", "larger than 128 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        const BatchResult result = RunBatch({"--method", "mig1", "--config", c.config.string()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "error: cannot read " + c.config.string() + ": " + c.reason + "\n");
        // No CSV header either: the refusal comes before the method begins.
        EXPECT_EQ(result.out, "");
    }
}

TEST(BatchInputs, ASequenceFileThatIsNoRegularFileIsRefusedUnread)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // Reading the pipe would wait for a writer and reading /dev/zero would never end, so a test
    // that finishes shows that neither was read.
    for (const fs::path& nrfile : {dir / "pipe", fs::path("/dev/zero")}) {
        SCOPED_TRACE(nrfile);
        const BatchResult result = RunBatch({"--method", "mig1", "--nrfile", nrfile.string()});
        EXPECT_EQ(result.code, 1);
        // Another message than for a missing sequence file, which gives "File not found".
        EXPECT_EQ(result.err, "error: File access denied\n");
    }
}

}  // namespace
}  // namespace sodrava::test
