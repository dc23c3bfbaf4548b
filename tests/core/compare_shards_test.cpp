// The built sodrava-compare on several processes: three shards run by GNU parallel, merged, give
// the folder of a single process byte for byte.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "compare/Journal.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

const std::string kTool = SODRAVA_BINARY_DIR "/tools/sodrava-compare";


TEST(CompareShards, GnuParallelShardsMergeIntoTheSingleProcessFolder)
{
    TempDir dir;
    // No settings file of the user's is read: the catalogue functions need none.
    const std::string environment = "cd '" + dir.Path().string() + "' && XDG_CONFIG_HOME='" +
                                    dir.Path().string() + "' ";
    const std::string common = " --functions branin,hartmann3,ackley --dims 2,3 --runs 4"
                               " --budget 80 --lt 5 --quiet";
    ASSERT_EQ(std::system((environment + "'" + kTool + "'" + common + " --output whole").c_str()),
              0);
    ASSERT_EQ(std::system((environment + "parallel --will-cite --jobs 3 '" + kTool + "'" + common +
                           " --shard {}/3 --output shard{} ::: 1 2 3")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((environment + "'" + kTool +
                           "' --merge shard1 shard2 shard3 --output merged --quiet > table.txt")
                              .c_str()),
              0);
    const auto whole = FilesIn(dir / "whole");
    EXPECT_EQ(FilesIn(dir / "merged"), whole);
    EXPECT_EQ(whole.count("trials.csv"), 1u);
    EXPECT_NE(ReadFile(dir / "table.txt").find("ackley"), std::string::npos);
}

TEST(CompareShards, InterruptTerminateAndHangupCancelAndWriteWhatFinished)
{
    // SIGTERM is what a batch system's time limit sends before its SIGKILL.
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const std::string environment = "cd '" + dir.Path().string() + "' && XDG_CONFIG_HOME='" +
                                        dir.Path().string() + "' ";
        // Far longer than the second it is given; the signal (to the tool alone: timeout would
        // signal its whole group a second time) then ends it with what finished written.
        const int status = std::system((environment + "timeout --foreground --preserve-status -s " +
                                        signal + " 1 '" + kTool +
                                        "' --budget 14990 --runs 50 --jobs 2 --quiet --output out "
                                        "> table.txt 2> err.txt")
                                           .c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(dir / "err.txt");
        const std::size_t rows = Lines(ReadFile(dir / "out" / "runs.csv")).size();
        EXPECT_GE(rows, 1u);
        EXPECT_LT(rows, 1u + 1800u);
        EXPECT_NE(ReadFile(dir / "err.txt").find("nutraukta; įrašyti " + std::to_string(rows - 1) +
                                                  " iš 1800 darbų"),
                  std::string::npos)
            << ReadFile(dir / "err.txt");
        EXPECT_NE(ReadFile(dir / "out" / "comparison.txt").find("cancelled="), std::string::npos);
    }
}

// The tool with these arguments in `dir` (its standard error into err.txt), killed with `signal`
// after `delay` unless it ended first; returns its wait status.
int RunFor(const TempDir& dir, const std::vector<std::string>& arguments,
           std::chrono::microseconds delay, int signal = SIGKILL)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(dir.Path().c_str()) != 0)
            ::_exit(127);
        ::setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("err.txt", "w", stderr))
            ::_exit(127);
        std::vector<char*> argv = {const_cast<char*>(kTool.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(kTool.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + delay;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            ::kill(child, signal);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return status;
}

// A kill at any moment, the write of the files included, loses no finished job and leaves
// nothing that --resume cannot complete into the folder of a run never killed.
TEST(CompareShards, KilledAtTwentyMomentsAndResumedGivesTheUninterruptedFolder)
{
    TempDir dir;
    const std::vector<std::string> common = {"--functions", "branin,hartmann3,ackley", "--dims",
                                             "2,3", "--runs", "4", "--budget", "1500", "--lt",
                                             "5", "--points", "--jobs", "2", "--quiet"};
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), common.begin(), common.end());
        return more;
    };
    const auto start = std::chrono::steady_clock::now();
    const int whole = RunFor(dir, with({"--output", "whole"}), std::chrono::minutes(5));
    ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    const auto expected = FilesIn(dir / "whole");
    const std::size_t jobs = Lines(expected.at("runs.csv")).size() - 1;

    std::mt19937 random(21);
    std::uniform_int_distribution<long long> moment(0, span.count());
    std::size_t kept = 0;
    for (int kill = 0; kill < 20; ++kill) {
        const std::string folder = "killed" + std::to_string(kill);
        const std::chrono::microseconds at(moment(random));
        SCOPED_TRACE("killed at " + std::to_string(at.count()) + " µs");
        RunFor(dir, with({"--output", folder}), at);
        // The resumed run makes only the jobs its journal lacks.
        const auto journal = compare::ReadJournal(dir / folder);
        const std::size_t held = journal ? journal->runs.size() : 0;
        kept += held;
        std::vector<std::string> resume = with({"--output", folder, "--resume"});
        resume.erase(std::find(resume.begin(), resume.end(), "--quiet"));
        const int resumed = RunFor(dir, resume, std::chrono::minutes(5));
        ASSERT_TRUE(WIFEXITED(resumed) && WEXITSTATUS(resumed) == 0) << ReadFile(dir / "err.txt");
        if (journal && held < jobs) {
            const std::string left = std::to_string(jobs - held);
            EXPECT_NE(ReadFile(dir / "err.txt").find("100%  " + left + '/' + left + " darbų"),
                      std::string::npos)
                << held << ' ' << ReadFile(dir / "err.txt");
        }
        EXPECT_EQ(FilesIn(dir / folder), expected);
    }
    // Some kills came after jobs had finished, and the journal had them.
    EXPECT_GT(kept, 0u);
}

}  // namespace
}  // namespace sodrava::test
