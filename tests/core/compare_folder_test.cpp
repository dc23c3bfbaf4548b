// The output folder of sodrava-compare: made ready before any job, one writer at a time, a
// journal of the finished jobs that --resume continues, and a write that a reader never takes
// for a result when it was cut short.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "compare/Engine.h"
#include "compare/Journal.h"
#include "compare/OutputFolder.h"
#include "compare/Plan.h"
#include "compare/Summary.h"
#include "language/Language.h"
#include "numerics/FileHandle.h"
#include "params/AtomicFile.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;
using test::ToolResult;

std::vector<std::string> Small(const TempDir& dir, const std::string& output,
                               std::vector<std::string> more = {})
{
    std::vector<std::string> arguments = {"--functions", "branin,formula", "--runs", "2",
                                          "--budget", "30", "--lt", "5", "--quiet", "--output",
                                          (dir / output).string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

void WriteFormula(const TempDir& dir, const std::string& fx)
{
    test::WriteFile(dir / "bkonfig.ini",
                    "[Parametrai]\nN=2\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nFX=" + fx + "\n");
}

RunRecord Record(std::vector<double> values, std::vector<double> points, int messages)
{
    RunRecord run;
    run.values = std::move(values);
    run.points = std::move(points);
    run.messages = messages;
    FillBestSoFar(run);
    return run;
}

TEST(CompareJournal, ATornOrDamagedLastRecordIsDroppedTheOthersReadBackExactly)
{
    TempDir dir;
    const RunRecord a = Record({3.5, 1.25, 2.0, -0.0}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8}, 2);
    const RunRecord b = Record({7.0, 1e-300}, {}, 0);
    {
        std::map<std::size_t, RunRecord> none;
        Journal journal(dir.Path(), "methods=mig1\n", none);
        RunRecord kept = a;
        journal.Keep(0, kept);
        RunRecord other = b;
        journal.Keep(5, other);
        // The runs keep only where their trials are; the journal gives them back whole.
        EXPECT_TRUE(kept.values.empty() && kept.best.empty() && kept.points.empty());
        EXPECT_EQ(kept.Trials(), 4);
        EXPECT_EQ(kept.FinalBest(), -0.0);
        EXPECT_EQ(other.FinalBest(), 1e-300);
        for (const auto& [run, original] : {std::pair{&kept, &a}, std::pair{&other, &b}}) {
            const RunRecord loaded = journal.Trials()->Load(*run);
            EXPECT_EQ(loaded.values, original->values);
            EXPECT_EQ(loaded.points, original->points);
            EXPECT_EQ(loaded.best.back(), run->FinalBest());
        }
    }
    const std::string whole = test::ReadFile(dir / kJournalFile);
    // b's record: length, checksum, job, messages, two counts, two values.
    const std::size_t last = 4 + 8 + 8 + 4 + 8 + 8 + 2 * 8;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::size_t> runs;
    } cases[] = {
        {"whole", whole, {0, 5}},
        {"a byte short", whole.substr(0, whole.size() - 1), {0}},
        {"only the length", whole.substr(0, whole.size() - last + 4), {0}},
        {"a byte changed", whole.substr(0, whole.size() - 3) + "\x7f" + whole.substr(whole.size() - 2), {0}},
        {"bytes after it", whole + "\x01\x02", {0, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(dir / kJournalFile, c.bytes);
        const std::optional<JournalContents> read = ReadJournal(dir.Path());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->plan, "methods=mig1\n");
        std::vector<std::size_t> runs;
        for (const auto& [job, run] : read->runs)
            runs.push_back(job);
        EXPECT_EQ(runs, c.runs);
        const RunRecord first = read->store->Load(read->runs.at(0));
        EXPECT_EQ(first.values, a.values);
        EXPECT_EQ(first.points, a.points);
        EXPECT_EQ(first.best, (std::vector<double>{3.5, 1.25, 1.25, -0.0}));
        EXPECT_EQ(first.messages, 2);
        EXPECT_TRUE(std::signbit(first.values[3]));
    }
    // A journal started again keeps what it is given and takes more after it.
    std::map<std::size_t, RunRecord> resumed{{0, a}};
    Journal again(dir.Path(), "methods=mig1\n", resumed);
    RunRecord more = b;
    again.Keep(3, more);
    EXPECT_EQ(ReadJournal(dir.Path())->runs.size(), 2u);
    EXPECT_EQ(again.Trials()->Load(resumed.at(0)).values, a.values);
    EXPECT_EQ(again.Trials()->Load(more).values, b.values);
    // One started from a journal read back copies its runs' trials from the old file.
    std::optional<JournalContents> read = ReadJournal(dir.Path());
    Journal copied(dir.Path(), "methods=mig1\n", read->runs, kJournalFile, read->store);
    EXPECT_EQ(copied.Trials()->Load(read->runs.at(0)).points, a.points);
    EXPECT_EQ(copied.Trials()->Load(read->runs.at(3)).values, b.values);
    EXPECT_EQ(ReadJournal(dir.Path())->runs.size(), 2u);
    again.Remove();
    EXPECT_FALSE(ReadJournal(dir.Path()));
    test::WriteFile(dir / kJournalFile, "not a journal");
    EXPECT_THROW(ReadJournal(dir.Path()), Error);
}

TEST(CompareFolder, ResumeContinuesACancelledFolderAndRefusesAnotherComparisonByName)
{
    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "whole")).code, 0);
    const auto whole = test::FilesIn(dir / "whole");
    EXPECT_EQ(whole.count(kJournalFile), 0u);
    EXPECT_EQ(whole.count(kLockFile), 0u);

    // Cancelled before its first job: the journal holds the plan alone.
    StopRequest stop;
    stop.Request();
    EXPECT_EQ(test::RunCompare(dir, Small(dir, "out"), &stop).code, 1);
    ASSERT_TRUE(ReadJournal(dir / "out"));
    // Another budget, other settings of the formula, another slice: refused, nothing run.
    const struct {
        std::vector<std::string> more;
        std::string fx;
        std::string says;
    } others[] = {
        {{"--budget", "40"}, "x1^2+x2", "the budgets (--budget) differ: '40' and '30'"},
        {{}, "x1^2+2*x2", "the settings of formula N=2 (its box, formula or program) differ"},
        {{"--shard", "1/2"}, "x1^2+x2", "the slices differ"},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.says);
        WriteFormula(dir, other.fx);
        std::vector<std::string> more = other.more;
        more.push_back("--resume");
        const ToolResult refused = test::RunCompare(dir, Small(dir, "out", more));
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find("--resume: " + (dir / "out").string() +
                                   " holds another comparison (" + other.says),
                  std::string::npos)
            << refused.err;
    }
    WriteFormula(dir, "x1^2+x2");
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "out", {"--resume"})).code, 0);
    EXPECT_EQ(test::FilesIn(dir / "out"), whole);

    // Without a journal, the runs its files hold: a cancelled folder, and a complete one.
    const ComparisonPlan plan = ReadPlan(dir / "whole" / kPlanFile);
    std::vector<RunRecord> runs = ReadRuns(dir / "whole", false);
    runs.erase(runs.begin() + 1, runs.begin() + 3);
    WriteFolder(dir / "partial", plan, Summarise(std::move(runs), plan.Known()));
    for (int again = 0; again < 2; ++again) {
        ASSERT_EQ(test::RunCompare(dir, Small(dir, "partial", {"--resume"})).code, 0);
        EXPECT_EQ(test::FilesIn(dir / "partial"), whole);
    }
    // Resuming where nothing was started starts it.
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "new", {"--resume"})).code, 0);
    EXPECT_EQ(test::FilesIn(dir / "new"), whole);
}

TEST(CompareFolder, AFolderThatCannotTakeTheFilesIsRefusedBeforeAnyJobWithTheReason)
{
    TempDir dir;
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    test::WriteFile(dir / "file", "x");
    const struct {
        std::filesystem::path output;
        int error;
    } cases[] = {
        {dir / "dangling", EEXIST},
        {dir / "file" / "out", ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const ToolResult result = test::RunCompare(
            dir, {"--functions", "branin", "--quiet", "--output", c.output.string()});
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "error: cannot write to " + c.output.string() + ": " +
                                  std::strerror(c.error) + "\n");
        EXPECT_EQ(result.out, "");  // no job ran, no table
    }
}

// A disk that is full for the files whose names hold `part` (every file when empty): their
// bytes go to /dev/full, so the refusal is the system's own.
class FullDisk : public FileSteps {
public:
    explicit FullDisk(std::string part = "") : part_(std::move(part)) {}
    bool Write(int fd, std::string_view bytes) const override
    {
        return FileSteps::Write(Full(fd) ? full_.Get() : fd, bytes);
    }
    bool Flush(int fd) const override { return !Full(fd) && FileSteps::Flush(fd); }
    bool UnnamedTemporaries() const override { return false; }  // so the names can be told
    bool Opened() const { return full_.IsOpen(); }

private:
    bool Full(int fd) const
    {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
        return path.filename().string().find(part_) != std::string::npos;
    }

    std::string part_;
    FileHandle full_{::open("/dev/full", O_WRONLY | O_CLOEXEC)};
};

TEST(CompareFolder, AFullDiskIsRefusedWithTheSystemsReasonAndResumeCompletesOnceThereIsRoom)
{
    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "whole")).code, 0);
    const std::string full = std::strerror(ENOSPC);
    {
        // Full from the start: the probe refuses before any job.
        const FullDisk disk;
        ASSERT_TRUE(disk.Opened());
        const ScopedFileSteps scope(disk);
        const ToolResult refused = test::RunCompare(dir, Small(dir, "out"));
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err,
                  "error: cannot write to " + (dir / "out").string() + ": " + full + "\n");
        EXPECT_EQ(refused.out, "");
        EXPECT_TRUE(test::NamesIn(dir / "out").empty());
    }
    {
        // Full once the jobs are done: the write names the file and the reason, the journal stays.
        const FullDisk disk("trials.csv");
        const ScopedFileSteps scope(disk);
        const ToolResult cut = test::RunCompare(dir, Small(dir, "out"));
        EXPECT_EQ(cut.code, 1);
        EXPECT_NE(cut.err.find("trials.csv: " + full), std::string::npos) << cut.err;
        EXPECT_EQ(ReadJournal(dir / "out")->runs.size(), 16u);
    }
    const ToolResult resumed = test::RunCompare(dir, Small(dir, "out", {"--resume"}));
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    EXPECT_EQ(test::FilesIn(dir / "out"), test::FilesIn(dir / "whole"));
}

TEST(CompareFolder, ASecondWriterIsRefusedNamingTheFirstOrWaitsForIt)
{
    TempDir dir;
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "fresh", {"--functions", "branin"})).code, 0);
    std::optional<OutputFolder> first(std::in_place, dir / "out", false);
    const ToolResult refused = test::RunCompare(dir, Small(dir, "out", {"--functions", "branin"}));
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "error: " + (dir / "out").string() +
                               " is being written by another sodrava-compare (process " +
                               std::to_string(::getpid()) + "); give --wait to wait for it\n");
    EXPECT_EQ(test::NamesIn(dir / "out"), std::set<std::string>{kLockFile});
    // Under lt the tool's own refusal is Lithuanian, under C (above) English.
    UseLanguage("lt_LT");
    const ToolResult lithuanian = test::RunCompare(dir, Small(dir, "out", {"--functions", "branin"}));
    UseLanguage("");
    EXPECT_EQ(lithuanian.err, "klaida: " + (dir / "out").string() +
                                  " rašo kitas sodrava-compare (procesas " +
                                  std::to_string(::getpid()) + "); su --wait jo bus palaukta\n");
    // A merge into the folder as well.
    const ToolResult merge = test::RunCompare(
        dir, {"--merge", (dir / "fresh").string(), "--output", (dir / "out").string()});
    EXPECT_EQ(merge.code, 1);
    EXPECT_NE(merge.err.find("is being written by another"), std::string::npos) << merge.err;

    ToolResult waited;
    std::thread second([&] {
        waited = test::RunCompare(dir, Small(dir, "out", {"--functions", "branin", "--wait"}));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first.reset();
    second.join();
    EXPECT_EQ(waited.code, 0) << waited.err;
    EXPECT_EQ(test::FilesIn(dir / "out"), test::FilesIn(dir / "fresh"));
}

// Fails the rename that puts one file of the folder in place, as a full disk would.
class FailsRenameOf : public FileSteps {
public:
    explicit FailsRenameOf(std::string name) : name_(std::move(name)) {}
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) const override
    {
        if (to.filename() == name_) {
            errno = ENOSPC;
            return false;
        }
        return FileSteps::Rename(from, to);
    }

private:
    std::string name_;
};

TEST(CompareFolder, AWriteCutShortIsRefusedByNameAndTheNextWriteMendsIt)
{
    TempDir dir;
    const auto run = [&](const std::string& output, const std::string& functions) {
        return test::RunCompare(dir, {"--methods", "mig1,lpmin", "--functions", functions,
                                      "--runs", "2", "--budget", "30", "--lt", "5", "--quiet",
                                      "--output", (dir / output).string()});
    };
    ASSERT_EQ(run("out", "shekel5,hartmann3").code, 0);
    // A tree an earlier writer built beside ioh/ and left at a kill.
    test::WriteFile((std::filesystem::create_directories(dir / "out" / ".ioh.new4711" / "mig1"),
                     dir / "out" / ".ioh.new4711" / "mig1" / "x.dat"), "x");
    // Replacements a kill cut short, beside a file of the folder and one under ioh/.
    test::WriteFile(dir / "out" / ".runs.csv.tmp123456789", "half");
    test::WriteFile(dir / "out" / "ioh" / "mig1" / ".IOHprofiler_f1_shekel5.info.tmp42", "half");
    {
        const FailsRenameOf steps("summary.csv");
        const ScopedFileSteps scope(steps);
        const ToolResult cut = run("out", "branin");
        EXPECT_EQ(cut.code, 1);
        EXPECT_NE(cut.err.find("summary.csv"), std::string::npos) << cut.err;
    }
    const std::string says = (dir / "out").string() + ": its write was cut short";
    try {
        ReadPlan(dir / "out" / kPlanFile);
        ADD_FAILURE() << "a half-written folder read as a plan";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
    }
    const ToolResult merged = test::RunCompare(
        dir, {"--merge", (dir / "out").string(), "--output", (dir / "merged").string()});
    EXPECT_EQ(merged.code, 1);
    EXPECT_NE(merged.err.find(says), std::string::npos) << merged.err;

    // The next write removes what either write made, the stray tree and the cut replacements:
    // as if never cut.
    ASSERT_EQ(run("out", "branin").code, 0);
    ASSERT_EQ(run("fresh", "branin").code, 0);
    EXPECT_EQ(test::FilesIn(dir / "out"), test::FilesIn(dir / "fresh"));
    EXPECT_EQ(test::NamesIn(dir / "out"), test::NamesIn(dir / "fresh"));
}

}  // namespace
}  // namespace sodrava::compare
