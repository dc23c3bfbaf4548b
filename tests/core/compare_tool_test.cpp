// sodrava-compare over the core: the job list, the engine on worker threads, the files, shards
// and their merge, the limits and the exit codes.
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare/CompareTool.h"
#include "compare/Engine.h"
#include "compare/JobList.h"
#include "compare/Plan.h"
#include "compare/ProgressLine.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "language/Language.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;
using test::ToolResult;



// The default functions and methods, small enough for a test: 9 functions x 4 methods x 3 runs.
std::vector<std::string> Small(const TempDir& dir, const std::string& output)
{
    // No --jobs here, so the engine picks its own number of workers. Tests append further options
    // with With, and one of them relies on a later --runs overriding this one.
    return {"--runs", "3", "--budget", "60", "--lt", "5", "--quiet", "--output",
            (dir / output).string()};
}

// The first list is taken by value, so a caller can extend the same base list several times.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(CompareTool, OneWorkerAndFifteenGiveByteIdenticalFolders)
{
    TempDir dir;
    const ToolResult one = test::RunCompare(dir, With(Small(dir, "one"), {"--jobs", "1", "--points"}));
    ASSERT_EQ(one.code, 0) << one.err;
    const ToolResult many = test::RunCompare(dir, With(Small(dir, "many"), {"--jobs", "15", "--points"}));
    ASSERT_EQ(many.code, 0) << many.err;
    // FilesIn maps relative paths to contents, so one comparison covers both the names and the
    // bytes. comparison.txt is among them, so the plan may not record the number of workers or the
    // output folder, or this fails.
    const auto a = test::FilesIn(dir / "one");
    EXPECT_EQ(a, test::FilesIn(dir / "many"));
    EXPECT_EQ(one.out, many.out);
    for (const char* name : {"runs.csv", "trials.csv", "summary.csv", "ecdf.csv", "tests.csv",
                             "comparison.txt", "ioh/exkor/IOHprofiler_f4_hartmann3.info",
                             "ioh/mig1/data_f9_ackley/IOHprofiler_f9_DIM3.dat"})
        EXPECT_EQ(a.count(name), 1u) << name;
    // 9 functions x 4 methods x 3 runs, one row each, and the summary table on stdout.
    EXPECT_EQ(test::Lines(a.at("runs.csv")).size(), 1u + 108u);
    // One row for each pair of function and method, 9 x 4, over its three runs; the table on
    // stdout has the same rows.
    EXPECT_EQ(test::Lines(a.at("summary.csv")).size(), 1u + 36u);
    EXPECT_EQ(test::Lines(one.out).size(), 1u + 36u);
    EXPECT_NE(one.out.find("exkor   six-hump-camel"), std::string::npos) << one.out;

    // The reference methods seed their libraries from the run's generator: no thread shares one.
    const auto reference = With(Small(dir, "ref1"), {"--methods", "reference", "--jobs", "1"});
    ASSERT_EQ(test::RunCompare(dir, reference).code, 0);
    ASSERT_EQ(test::RunCompare(dir, With(Small(dir, "ref15"), {"--methods", "reference", "--jobs", "15"}))
                  .code,
              0);
    EXPECT_EQ(test::FilesIn(dir / "ref1"), test::FilesIn(dir / "ref15"));
}

// The tool keeps each run's trials in its journal and reads them back as it writes; a folder
// written from runs held in memory is the same, byte for byte. Large enough for trials.csv to
// come in several blocks, with points, a function without f* and COCO's files.
TEST(CompareTool, TrialsReadBackFromTheJournalWriteTheFolderThatMemoryWrites)
{
    // The settings file goes into the directory the tool is run in, and no --config is given: the
    // tool finds bkonfig.ini there. The formula supplies the function without a known minimum.
    TempDir dir;
    test::WriteFile(dir / "bkonfig.ini",
                    "[Parametrai]\nN=2\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nFX=x1^2+sin(5*x2)\n");
    // Two methods on four problems (branin, formula and bbob-f3 at two instances), 20 runs of
    // about 1000 trials each, make some 160000 trials, above the 131072 asserted below.
    const ToolResult tool =
        test::RunCompare(dir, {"--methods", "mig1,lpmin", "--functions", "branin,formula,bbob-f3",
                               "--instances", "1,2", "--dims", "2", "--runs", "20", "--budget",
                               "1000", "--points", "--quiet", "--output", (dir / "out").string()});
    ASSERT_EQ(tool.code, 0) << tool.err;

    // The jobs for the in-memory run come from the plan the tool has just written, so both sides
    // work on the same list and the written plan is shown to be enough to repeat it.
    const ComparisonPlan plan = ReadPlan(dir / "out" / kPlanFile);
    EngineSettings settings;
    settings.nrfile = test::GoldenFile("nrfile.txt");
    settings.points = true;
    settings.workers = 3;
    const ConfigFile user(dir / "bkonfig.ini", '.');
    EngineOutcome outcome = RunJobs(JobInputs(plan.Jobs(), RecordedSetups(plan, user)), settings);
    ASSERT_FALSE(outcome.failure) << outcome.failure->message;
    // Finished is called on an rvalue and takes the records out of the outcome, so the failure has
    // to be looked at first.
    const ComparisonResult memory = Summarise(std::move(outcome).Finished(), plan.Known());
    long long trials = 0;
    for (const RunRecord& run : memory.runs)
        trials += run.Trials();
    // Guards the size of the input: with fewer trials the test could pass without trials.csv being
    // written in more than one block.
    ASSERT_GT(trials, 2 * 65536);
    const auto written = test::FilesIn(dir / "out");
    const std::vector<OutputFile> files = ComparisonFiles(memory, true);
    ASSERT_GT(files.size(), 10u);
    for (const OutputFile& file : files) {
        // The trace names the file when a check fails. EXPECT_TRUE over == reports just true or
        // false, where EXPECT_EQ would print both texts, and trials.csv is large.
        SCOPED_TRACE(file.path.string());
        ASSERT_EQ(written.count(file.path.generic_string()), 1u);
        EXPECT_TRUE(written.at(file.path.generic_string()) == file.Contents());
    }
}

TEST(CompareProgress, ALineAtEachTenthElsewhereOneLineRedrawnOnATerminal)
{
    std::ostringstream log;
    {
        // false means the stream is not a terminal. With 20 jobs a tenth is two jobs, so lines are
        // due at 2, 4 and so on up to 20, ten in all, although Update is called twenty times.
        ProgressLine progress(log, false, 20);
        for (int done = 1; done <= 20; ++done)
            progress.Update(done, done * 100LL);
        progress.Finish();
    }
    const std::vector<std::string> lines = test::Lines(log.str());
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_TRUE(lines[0].starts_with(" 10%  2/20 darbų  ")) << lines[0];
    EXPECT_TRUE(lines[9].starts_with("100%  20/20 darbų  ")) << lines[9];
    // The line ends with the rate of trials and the time left, which must be 0:00 once the last
    // job is done.
    EXPECT_NE(lines[9].find(" bandymų/s  liko 0:00"), std::string::npos) << lines[9];

    std::ostringstream terminal;
    ProgressLine redrawn(terminal, true, 3);
    redrawn.Update(1, 10);
    redrawn.Update(3, 30);  // the last one is always drawn
    redrawn.Finish();
    const std::string text = terminal.str();
    // On a terminal each drawing starts with a carriage return and overwrites the one before. The
    // only newline comes from Finish, which leaves the cursor on a fresh line.
    EXPECT_EQ(text.find('\r'), 0u);
    EXPECT_NE(text.find("\r100%  3/3 darbų"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(CompareTool, EveryJobRepeatsAsASingleRunOfItsSettings)
{
    TempDir dir;
    ASSERT_EQ(test::RunCompare(dir, With(Small(dir, "out"), {"--functions", "hartmann3,rastrigin",
                                                     "--dims", "4", "--points"})).code, 0);
    const std::string trials = test::ReadFile(dir / "out" / "trials.csv");
    // none.ini is never created, so the setups come from the catalogue alone. The dimension 4
    // applies to rastrigin; hartmann3 keeps its own.
    const ConfigFile none(dir / "none.ini", '.');
    const auto setups = ResolveFunctions({"hartmann3", "rastrigin"}, {4}, none);
    for (const FunctionSetup& setup : setups)
        for (const char* method : {"mig1", "lpmin", "bayes", "exkor"})
            for (int run : {0, 2}) {
                // Budget 60 and LT 5 repeat the values in Small. If one side changes without the
                // other, the single run no longer matches its rows.
                const Job job{MethodOfBatchName(method)->method, setup.name, setup.dim, run, 60, 5};
                // The job is turned into a settings file, and the batch program, run on that file,
                // must print the same trials. This is what lets a user repeat one run of a
                // comparison alone.
                test::WriteFile(dir / "job.ini", JobSettingsText(job, setup));
                const test::BatchResult single =
                    test::RunBatch({"--method", method, "--config", (dir / "job.ini").string(),
                                    "--quiet"});
                ASSERT_EQ(single.code, 0) << single.err;
                // Its rows of trials.csv, as "trial,value,x1..xN" without the best column.
                const std::string prefix = std::string(method) + ',' + setup.name + ',' +
                                           std::to_string(setup.dim) + ',' + std::to_string(run) +
                                           ',';
                std::string mine = "trial,value";
                for (int k = 1; k <= setup.dim; ++k)
                    mine += ",x" + std::to_string(k);
                mine += '\n';
                // The prefix ends in a comma, so run 1 could not match run 10. Rows are taken in
                // file order, so the order of the trials is checked as well.
                for (const std::string& line : test::Lines(trials))
                    if (line.starts_with(prefix)) {
                        std::vector<std::string> cells;
                        std::stringstream row(line.substr(prefix.size()));
                        for (std::string cell; std::getline(row, cell, ',');)
                            cells.push_back(cell);
                        std::string text = cells[0] + ',' + cells[1];
                        // After the prefix the cells are trial, value, best, x1 and so on. Cell 2,
                        // the best, is not in the single run's output, so the coordinates start at
                        // 3.
                        for (std::size_t k = 3; k < 3 + std::size_t(setup.dim); ++k)
                            text += ',' + cells[k];
                        mine += text + '\n';
                    }
                EXPECT_EQ(mine, single.out) << method << ' ' << setup.name << " run " << run;
            }
}

TEST(CompareTool, ThreeShardsMergeIntoTheWholeComparisonByteForByte)
{
    TempDir dir;
    ASSERT_EQ(test::RunCompare(dir, Small(dir, "whole")).code, 0);
    // Element 0 is the option itself, so shard i sits at index i, and swapping 1 and 3 hands the
    // folders over as 3, 2, 1.
    std::vector<std::string> merge = {"--merge"};
    for (int i = 1; i <= 3; ++i) {
        const std::string shard = "shard" + std::to_string(i);
        const ToolResult part =
            test::RunCompare(dir, With(Small(dir, shard), {"--shard", std::to_string(i) + "/3"}));
        ASSERT_EQ(part.code, 0) << part.err;
        merge.push_back((dir / shard).string());
    }
    // In any order.
    std::swap(merge[1], merge[3]);
    const ToolResult merged =
        test::RunCompare(dir, With(merge, {"--output", (dir / "merged").string(), "--quiet"}));
    ASSERT_EQ(merged.code, 0) << merged.err;
    // The plan is compared too, so the merged folder may carry no trace of having been made from
    // shards.
    EXPECT_EQ(test::FilesIn(dir / "merged"), test::FilesIn(dir / "whole"));
    // The 108 jobs split evenly, 36 to a shard, plus the header.
    EXPECT_EQ(test::Lines(test::ReadFile(dir / "shard2" / "runs.csv")).size(), 1u + 36u);

    // Not all the shards, one twice, or shards of another comparison: refused.
    ASSERT_EQ(test::RunCompare(dir, With(Small(dir, "other"), {"--shard", "3/3", "--runs", "2"})).code, 0);
    const std::string s1 = (dir / "shard1").string(), s2 = (dir / "shard2").string(),
                      s3 = (dir / "shard3").string(), other = (dir / "other").string();
    // The last case pairs two good shards with a third of the right number, 3/3, whose plan has 2
    // runs instead of 3. The number alone is not enough to be accepted.
    for (const std::vector<std::string>& folders :
         {std::vector<std::string>{s1, s2}, {s1, s2, s2}, {s1, s2, other}}) {
        std::vector<std::string> arguments = {"--merge"};
        arguments.insert(arguments.end(), folders.begin(), folders.end());
        const ToolResult refused =
            test::RunCompare(dir, With(arguments, {"--output", (dir / "bad").string(), "--quiet"}));
        EXPECT_EQ(refused.code, 1) << folders.size();
        // The refusal comes before the output folder is made, so nothing half merged is left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
    }
}

// A plan's text without its list of the files written.
std::string WithoutFiles(const std::string& plan)
{
    // Each kept line gets its newline back, so the text ends in one and a further line such as the
    // cancelled mark can simply be appended to it.
    std::string text;
    for (const std::string& line : test::Lines(plan))
        if (!line.starts_with("file="))
            text += line + '\n';
    return text;
}

TEST(CompareTool, ACancelledFolderSaysHowManyJobsFinishedAndIsNotMerged)
{
    TempDir dir;
    // 2 functions x 4 default methods x 2 runs give the 16 jobs counted below.
    const std::vector<std::string> small = {"--functions", "branin,hartmann3", "--runs", "2",
                                            "--budget", "30", "--lt", "5", "--quiet"};
    const auto into = [&](const std::string& output, std::vector<std::string> more = {}) {
        more.insert(more.end(), {"--output", (dir / output).string()});
        return With(small, more);
    };
    ASSERT_EQ(test::RunCompare(dir, into("whole")).code, 0);
    const std::string whole = test::ReadFile(dir / "whole" / kPlanFile);
    EXPECT_EQ(whole.find("cancelled"), std::string::npos);

    // The same plan with two runs fewer is marked, and its mark reads back.
    const ComparisonPlan plan = ReadPlan(dir / "whole" / kPlanFile);
    std::vector<RunRecord> runs = ReadRuns(dir / "whole", false);
    ASSERT_EQ(runs.size(), 16u);
    runs.resize(14);
    // The plan passed to WriteFolder is unchanged and still describes 16 jobs. The mark follows
    // from the 14 runs in the result falling short of that number.
    const ComparisonResult partial = Summarise(std::move(runs), plan.Known());
    WriteFolder(dir / "partial", plan, partial);
    EXPECT_EQ(WithoutFiles(test::ReadFile(dir / "partial" / kPlanFile)),
              WithoutFiles(whole) + "cancelled=14/16\n");
    EXPECT_EQ(ReadPlan(dir / "partial" / kPlanFile).cancelledAfter, std::optional<std::size_t>(14));
    // A mark must agree with the plan it stands in: 15 is not the plan's 16 jobs, 16 of 16 was not
    // cancelled, and a count without a total says too little.
    for (const char* bad : {"cancelled=14/15\n", "cancelled=16/16\n", "cancelled=14\n"}) {
        test::WriteFile(dir / "bad.txt", whole + bad);
        EXPECT_THROW(ReadPlan(dir / "bad.txt"), Error) << bad;
    }

    // A shard cancelled before its first job counts its own slice, and the merge refuses it.
    ASSERT_EQ(test::RunCompare(dir, into("shard1", {"--shard", "1/2"})).code, 0);
    StopRequest stop;
    stop.Request();
    // The stop is requested before the tool starts, so no job runs. The folder and its plan are
    // written all the same, and the exit code is 1.
    EXPECT_EQ(test::RunCompare(dir, into("shard2", {"--shard", "2/2"}), &stop).code, 1);
    // The shard's plan is the whole plan from its function lines on, with the shard line before
    // them. The mark counts out of 8, the shard's half of the 16 jobs, and not out of 16.
    EXPECT_TRUE(WithoutFiles(test::ReadFile(dir / "shard2" / kPlanFile)).ends_with("shard=2/2\n" +
        WithoutFiles(whole.substr(whole.find("function="))) + "cancelled=0/8\n"));
    const ToolResult merged =
        test::RunCompare(dir, {"--merge", (dir / "shard1").string(), (dir / "shard2").string(),
                      "--output", (dir / "merged").string(), "--quiet"});
    // The message names the folder that stands in the way and how far it got, so the user knows
    // which shard to run again.
    EXPECT_EQ(merged.code, 1);
    EXPECT_NE(merged.err.find((dir / "shard2").string() +
                              ": palyginimas nutrauktas, baigta 0 iš 8 darbų"),
              std::string::npos)
        << merged.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "merged"));
}

TEST(CompareTool, OutputRemovesOnlyWhatItsLastWriteMadeAndNamesAUsersFiles)
{
    TempDir dir;
    // Two runs, a budget of 30 and LT 5 are fixed here, so two folders differ only by the methods
    // and functions passed in.
    const auto run = [&](const std::string& output, const std::string& methods,
                         const std::string& functions) {
        return test::RunCompare(dir, {"--methods", methods, "--functions", functions, "--runs", "2",
                             "--budget", "30", "--lt", "5", "--quiet", "--output",
                             (dir / output).string()});
    };
    ASSERT_EQ(run("out", "mig1,lpmin,exkor", "branin").code, 0);
    test::WriteFile(dir / "out" / "notes.txt", "mine");
    ASSERT_EQ(::chmod((dir / "out" / "ioh").c_str(), 0750), 0);

    // The second write has fewer methods and another function, so the lpmin and exkor folders and
    // the branin files of the first have to go.
    ASSERT_EQ(run("out", "mig1", "shekel5").code, 0);
    ASSERT_EQ(run("fresh", "mig1", "shekel5").code, 0);
    // Reads fresh anew at each call, so after fresh has been written again the expectation moves
    // with it. What the tool writes into a new folder, plus the user's note, is what the reused
    // folder must hold.
    const auto expected = [&] {
        auto files = test::FilesIn(dir / "fresh");
        files["notes.txt"] = "mine";
        return files;
    };
    EXPECT_EQ(test::FilesIn(dir / "out"), expected());
    struct stat info {};
    ASSERT_EQ(::stat((dir / "out" / "ioh").c_str(), &info), 0);
    // The unusual mode 0750 shows that ioh/ was kept and not deleted and made again. The mask
    // 07777 drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 07777, 0750u);
    // An exact list, so neither the journal nor a temporary file may be left after a finished
    // write.
    EXPECT_EQ(test::NamesIn(dir / "out"),
              (std::set<std::string>{"comparison.txt", "ecdf.csv", "ioh", "notes.txt", "runs.csv",
                                     "summary.csv", "tests.csv", "trials.csv"}));

    // A user's files under ioh/, one of them data of IOHprofiler's own shape: left, each named.
    const auto out = dir / "out";
    // The files sit beside the tool's own in ioh/mig1 and in a folder it never made. A name of the
    // right shape is not enough to be removed: the list in the plan decides.
    const std::vector<std::filesystem::path> theirs = {
        out / "ioh" / "notes.txt", out / "ioh" / "mig1" / "readme.md",
        out / "ioh" / "mig1" / "data_f1_shekel5" / "plot.png",
        out / "ioh" / "theirs" / "IOHprofiler_f1_x.info",
        out / "ioh" / "theirs" / "data_f1_x" / "IOHprofiler_f1_DIM3.dat"};
    for (const auto& file : theirs) {
        std::filesystem::create_directories(file.parent_path());
        test::WriteFile(file, "x");
    }
    // A link whose name looks like one of the tool's files. It must be left in place, and its
    // target notes.txt must keep its text.
    std::filesystem::create_symlink(out / "notes.txt",
                                    out / "ioh" / "mig1" / "IOHprofiler_f2_x.info");
    const ToolResult kept = run("out", "lpmin", "branin");
    ASSERT_EQ(kept.code, 0) << kept.err;
    ASSERT_EQ(run("fresh", "lpmin", "branin").code, 0);
    auto files = expected();
    for (const auto& file : theirs) {
        files[std::filesystem::relative(file, out).string()] = "x";
        EXPECT_NE(kept.err.find("note: " + file.string() + " was not written by sodrava-compare"),
                  std::string::npos) << kept.err;
    }
    // The expected map has no entry for the link, so FilesIn does not show whether it survived; it
    // is checked by itself.
    const auto link = out / "ioh" / "mig1" / "IOHprofiler_f2_x.info";
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(kept.err.find("note: " + link.string()), std::string::npos) << kept.err;
    EXPECT_EQ(test::FilesIn(out), files);
    // The tool's own file goes although the user's files keep its folder alive.
    EXPECT_FALSE(std::filesystem::exists(out / "ioh" / "mig1" / "IOHprofiler_f1_shekel5.info"));

    // Refused before anything changes: a link in the place of ioh/, and a user's file where one
    // of the new files goes (this folder has no list: nothing in it is the tool's).
    const auto user = dir / "user";
    // The comma operator makes the parent folders first and then yields the path as WriteFile's
    // first argument.
    test::WriteFile((std::filesystem::create_directories(user / "ioh" / "lpmin"),
                     user / "ioh" / "lpmin" / "IOHprofiler_f1_branin.info"), "x");
    std::filesystem::create_directory(dir / "elsewhere");
    std::filesystem::create_directories(dir / "linked");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "linked" / "ioh");
    for (const auto& [folder, named] :
         {std::pair{user, user / "ioh" / "lpmin" / "IOHprofiler_f1_branin.info"},
          std::pair{dir / "linked", dir / "linked" / "ioh"}}) {
        const auto before = test::FilesIn(folder);
        // run joins the name to dir, so the folder is passed relative to it.
        const ToolResult refused = run(std::filesystem::relative(folder, dir.Path()), "lpmin", "branin");
        EXPECT_EQ(refused.code, 1) << named;
        EXPECT_NE(refused.err.find("nepakeistas: " + named.string() + " nėra palyginimo failas"),
                  std::string::npos) << refused.err;
        // The runs wait in the journal for a write that can go through.
        auto after = test::FilesIn(folder);
        // The journal is the one permitted difference. erase returns 1 only if it was there, and
        // with it taken out the folder must equal its earlier state.
        EXPECT_EQ(after.erase("comparison.journal"), 1u);
        EXPECT_EQ(after, before) << named;
    }

    // A folder of an earlier writer without the list: its files of the ioh/ shape were its own.
    std::string plan;
    // Drops the file list from the plan to imitate such a folder. fresh holds lpmin on branin at
    // this point, so the next write has old files to clear away without being told their names.
    for (const std::string& line : test::Lines(test::ReadFile(dir / "fresh" / kPlanFile)))
        if (!line.starts_with("file="))
            plan += line + '\n';
    test::WriteFile(dir / "fresh" / kPlanFile, plan);
    ASSERT_EQ(run("fresh", "mig1", "shekel5").code, 0);
    ASSERT_EQ(run("again", "mig1", "shekel5").code, 0);
    // again was written into a new folder, so equality means that no lpmin or branin file stayed
    // behind in fresh.
    EXPECT_EQ(test::FilesIn(dir / "fresh"), test::FilesIn(dir / "again"));
}

TEST(CompareTool, LimitsAreRefusedBeforeAnyJobWithTheMethodsOwnMessage)
{
    TempDir dir;
    // No --methods, so the default set is checked, and the limit reported is Mig1's.
    const ToolResult lpmin = test::RunCompare(dir, {"--budget", "20000", "--output", (dir / "x").string()});
    EXPECT_EQ(lpmin.code, 2);
    EXPECT_NE(lpmin.err.find("Netinkamas iteracijų skaičius IT = 20000: metodui Mig1"),
              std::string::npos)
        << lpmin.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    // 3 is within LPmin's range and 25 is above its 21. One dimension out of range refuses the
    // whole comparison, so nothing is run for 3 either.
    const ToolResult dims = test::RunCompare(dir, {"--methods", "lpmin", "--functions", "ackley", "--dims",
                                          "3,25", "--output", (dir / "x").string()});
    EXPECT_EQ(dims.code, 2);
    // A chosen function: the range that applies to it.
    EXPECT_NE(dims.err.find("metodui LPmin leidžiama nuo 2 iki 21"), std::string::npos)
        << dims.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    // A blank program command ended the first job, after the jobs had started.
    test::WriteFile(dir / "program.ini", "[Parametrai]\nFP= \n");
    const ToolResult program =
        test::RunCompare(dir, {"--functions", "program", "--config", (dir / "program.ini").string(),
                               "--quiet", "--output", (dir / "x").string()});
    EXPECT_EQ(program.code, 2);
    // The whole of stderr is compared: one message and no line about a job, since none was
    // started.
    EXPECT_EQ(program.err, "sodrava-compare: Išorinė programa: komanda tuščia.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

// A typo in --config ran on the defaults and exited 0.
TEST(CompareTool, ASettingsFileNamedByConfigThatCannotBeReadEndsAtOnce)
{
    // Opening a pipe that has no writer blocks, so the kind of file has to be checked before it is
    // opened, or the tool would hang here.
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.ini");
    // typo.ini is deliberately never created. The other two exist but are not regular files, and
    // each case has its own reason in the message.
    const struct {
        std::filesystem::path config;
        std::string reason;
    } cases[] = {
        {dir / "typo.ini", "No such file or directory"},
        {dir / "folder.ini", "Is a directory"},
        {dir / "pipe.ini", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        const ToolResult result =
            test::RunCompare(dir, {"--functions", "formula", "--config", c.config.string(), "--quiet",
                          "--output", (dir / "out").string()});
        // A settings file that cannot be read exits with 1; the malformed arguments in the next
        // test exit with 2.
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "error: cannot read " + c.config.string() + ": " + c.reason + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    }
}

TEST(CompareTool, WrongUsageExitsTwo)
{
    TempDir dir;
    // An ordinary file used as --output below. Its text is read again after the loop to show that
    // no refused call touched it.
    test::WriteFile(dir / "results.csv", "kept\n");
    // The cases cover unknown and repeated names, numbers out of range or malformed, a shard
    // beyond its total, and --merge without folders or together with an option that belongs to the
    // plan. The folder "a" does not exist; the arguments are refused as usage all the same.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--methods", "mig2"},
             {"--methods", "mig1,mig1"},
             {"--functions", "nosuch"},
             {"--runs", "0"},
             {"--dims", "3,x"},
             {"--shard", "4/3"},
             {"--shard", "1"},
             {"--jobs", "0"},
             {"--merge"},
             {"--merge", "a", "--runs", "3"},
             {"--colour"},
             {"--runs", "1", "--output", (dir / "results.csv").string()},
             {"--merge", "a", "--output", (dir / "results.csv").string()},
             // An empty --output was taken as the current folder.
             {"--runs", "1", "--output", ""},
             {"--output=", "--runs", "1"},
             {"--config", "", "--runs", "1"},
         }) {
        const ToolResult result = test::RunCompare(dir, arguments);
        EXPECT_EQ(result.code, 2) << arguments[0] << ' ' << result.err;
        EXPECT_FALSE(result.err.empty());
    }
    EXPECT_EQ(test::ReadFile(dir / "results.csv"), "kept\n");
    EXPECT_EQ(test::RunCompare(dir, {"--help"}).code, 0);
}

TEST(CompareTool, ARunErrorNamesTheJobAndKeepsWhatFinished)
{
    TempDir dir;
    // Finite on most of the box, not at x1 < 0.5 (the square root of a negative number).
    test::WriteFile(dir / "bkonfig.ini",
                    "[Parametrai]\nN=3\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nXZ3=0\nXV3=1\n"
                    "FX=sqrt(x1 - 0.5) + x2\n");
    // On one worker Branin's two runs finish before the formula's first fails.
    const ToolResult result = test::RunCompare(dir, {"--methods", "mig1", "--functions",
                                            "branin,formula", "--runs", "2", "--budget", "50",
                                            "--jobs", "1", "--quiet", "--output",
                                            (dir / "out").string()});
    // A failed job makes the exit code 1, yet the folder is still written with the runs that were
    // finished.
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("error: mig1 formula N=3 run 0: "), std::string::npos) << result.err;
    const std::vector<std::string> runs = test::Lines(test::ReadFile(dir / "out" / "runs.csv"));
    // The header and Branin's two runs; the failed formula run has no row.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], "method,function,dim,run,trials,final_best,final_gap,messages");
    // Mig1 makes one trial more than its budget, so 50 gives 51.
    EXPECT_TRUE(runs[1].starts_with("mig1,branin,2,0,51,")) << runs[1];
    EXPECT_TRUE(runs[2].starts_with("mig1,branin,2,1,51,")) << runs[2];
}

TEST(CompareTool, FormulaGapsFromTheBestKnownValueAndMessagesCounted)
{
    TempDir dir;
    // A value so large that Exkor's line search reports it; the catalogue knows no f*.
    test::WriteFile(dir / "bkonfig.ini",
                    "[Parametrai]\nN=3\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nXZ3=0\nXV3=1\n"
                    "FX=1e12*(x1+2)\n");
    const ToolResult result = test::RunCompare(dir, {"--methods", "exkor,mig1", "--functions", "formula",
                                            "--runs", "2", "--budget", "40", "--quiet",
                                            "--output", (dir / "out").string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("best known"), std::string::npos) << result.out;
    // Under lt the table speaks Lithuanian and its columns still line up letter by letter.
    UseLanguage("lt_LT");
    const ToolResult lithuanian = test::RunCompare(
        dir, {"--methods", "exkor,mig1", "--functions", "formula", "--runs", "2", "--budget", "40",
              "--quiet", "--output", (dir / "lt").string()});
    // The language is state of the whole process. It is set back before the next ASSERT, which
    // would leave the function on failure and let later tests run in Lithuanian.
    UseLanguage("");
    ASSERT_EQ(lithuanian.code, 0) << lithuanian.err;
    const std::vector<std::string> table = test::Lines(lithuanian.out);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_TRUE(table[0].starts_with("metodas  funkcija  dim  paleidimai")) << table[0];
    EXPECT_NE(table[0].find("sėkmė"), std::string::npos) << table[0];
    EXPECT_NE(table[1].find(" geriausia žinoma"), std::string::npos) << table[1];
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives letters:
    // "sėkmė" has 7 bytes and 5 letters. Comparing byte lengths would call lines that are properly
    // aligned unequal.
    const auto letters = [](const std::string& line) {
        return std::count_if(line.begin(), line.end(),
                             [](unsigned char c) { return (c & 0xC0) != 0x80; });
    };
    for (const std::string& line : table)
        EXPECT_EQ(letters(line), letters(table[0])) << line;
    EXPECT_EQ(test::ReadFile(dir / "lt" / "summary.csv"), test::ReadFile(dir / "out" / "summary.csv"))
        << "the file's bytes stay in every language";
    const std::vector<std::string> summary =
        test::Lines(test::ReadFile(dir / "out" / "summary.csv"));
    ASSERT_EQ(summary.size(), 3u);
    // The first row must be exkor in dimension 3 with 2 runs and a budget of 40; a find result of
    // 0 means that the text starts this way.
    EXPECT_EQ(summary[1].substr(0, summary[1].find(',', 30)).find("exkor,formula,3,2,40,"), 0u);
    EXPECT_NE(summary[1].find(",0,"), std::string::npos);  // fstar_known 0

    // The messages a single run on the job's settings shows.
    const auto setups = ResolveFunctions({"formula"}, {3}, ConfigFile(dir / "bkonfig.ini", '.'));
    // No --lt was passed above, so the 10 here has to equal the value the tool uses without it, or
    // the single run would be a different one.
    test::WriteFile(dir / "job.ini", JobSettingsText({Method::Exkor, "formula", 3, 0, 40, 10}, setups[0]));
    const test::BatchResult single =
        test::RunBatch({"--method", "exkor", "--config", (dir / "job.ini").string(), "--quiet"});
    std::size_t shown = 0;
    for (const std::string& line : test::Lines(single.err))
        shown += line.starts_with("message: ") ? 1 : 0;
    // Without at least one message the comparison of counts below would hold for a tool that
    // counts nothing.
    ASSERT_GT(shown, 0u);
    const std::vector<std::string> runs = test::Lines(test::ReadFile(dir / "out" / "runs.csv"));
    EXPECT_TRUE(runs[1].starts_with("exkor,formula,3,0,"));
    // Row 1 is exkor's run 0, the same job as the single run, and its last cell is the number of
    // messages. Rows 1 and 2 are exkor's, so row 3 is mig1's first.
    EXPECT_TRUE(runs[1].ends_with("," + std::to_string(shown))) << runs[1];
    EXPECT_TRUE(runs[3].ends_with(",0")) << runs[3];  // mig1 shows none
}

// The user's N is read for the functions of the settings only, and a malformed one is said; the
// formula is read whole into every job.
TEST(CompareTool, TheUsersSettingsAreReadWholeAndADefaultedNIsSaid)
{
    TempDir dir;
    // "x2" and 2045 spaces fill 2047 characters, so the second term starts just after them. A
    // reader that cut the line there would leave "x2", a valid formula, and the run would go wrong
    // without an error.
    const std::string formula = "x2" + std::string(2045, ' ') + "+ 1e6*x1";
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=abc\nFX=" + formula + "\n");
    const std::string warning = "warning: N in " + (dir / "bkonfig.ini").string() +
                                " is 'abc', not a whole number; 3 is used\n";
    // Branin has its own dimension, so the malformed N has no effect, and stderr must stay empty.
    const ToolResult catalogue = test::RunCompare(
        dir, {"--methods", "mig1", "--functions", "branin", "--runs", "1", "--budget", "5",
              "--quiet", "--output", (dir / "a").string()});
    ASSERT_EQ(catalogue.code, 0) << catalogue.err;
    EXPECT_EQ(catalogue.err, "");
    // The formula takes its dimension from N, so here the warning appears and the run goes on with
    // 3 and exits 0.
    const ToolResult user = test::RunCompare(
        dir, {"--methods", "mig1", "--functions", "formula", "--runs", "1", "--budget", "5",
              "--quiet", "--output", (dir / "b").string()});
    ASSERT_EQ(user.code, 0) << user.err;
    EXPECT_EQ(user.err, warning);
    // A time limit that does not read is refused in the user's words.
    test::WriteFile(dir / "program.ini", "[Parametrai]\nFP=cat\nFT=nan\n");
    // The message names the key and the file, and the tool ends with code 2 instead of falling
    // back to a default as it does for N.
    const ToolResult program = test::RunCompare(
        dir, {"--config", (dir / "program.ini").string(), "--methods", "mig1", "--functions",
              "program", "--runs", "1", "--budget", "5", "--quiet", "--output",
              (dir / "c").string()});
    EXPECT_EQ(program.code, 2);
    EXPECT_EQ(program.err, "sodrava-compare: FT in " + (dir / "program.ini").string() +
                               ": 'nan' is not a valid floating point value\n");
    const auto setups = ResolveFunctions({"formula"}, {3}, ConfigFile(dir / "bkonfig.ini", '.'));
    ASSERT_EQ(setups.size(), 1u);
    // Finding the whole string, spaces included, shows that the text handed to a job is neither
    // cut nor normalised.
    EXPECT_NE(JobSettingsText({Method::Mig1, "formula", 3, 0, 5, 5}, setups[0]).find(formula),
              std::string::npos);
}

// A run that ends before its budget is marked by the message that says why.
TEST(CompareTool, AnLpminRunEndedEarlyIsMarkedInItsMessages)
{
    TempDir dir;
    // The values are around 1e15, which makes LPmin stop before its budget; Mig1 spends its budget
    // on the same formula.
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nFX=1e15*(2+x1)\n");
    const ToolResult result = test::RunCompare(
        dir, {"--methods", "lpmin,mig1", "--functions", "formula", "--runs", "2", "--budget", "10",
              "--quiet", "--output", (dir / "out").string()});
    // Ending early is not an error: the exit code stays 0, and the messages column carries the
    // notice.
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> runs = test::Lines(test::ReadFile(dir / "out" / "runs.csv"));
    ASSERT_EQ(runs.size(), 5u);
    // Rows follow the order of --methods, so 1 and 2 are lpmin's runs and 3 and 4 mig1's. One
    // message against none is what tells a short run from a full one.
    for (int r = 1; r <= 2; ++r)
        EXPECT_TRUE(runs[r].starts_with("lpmin,") && runs[r].ends_with(",1")) << runs[r];
    for (int r = 3; r <= 4; ++r)
        EXPECT_TRUE(runs[r].starts_with("mig1,") && runs[r].ends_with(",0")) << runs[r];
}

// So is a library method that stops by its own rules (BOBYQA on a bowl), beside one that spends
// its budget.
TEST(CompareTool, ALibraryRunEndedEarlyIsMarkedInItsMessages)
{
    TempDir dir;
    // A quadratic whose minimum is at (0.3, 0.6, 0.2). BOBYQA builds quadratic models, so it
    // converges long before 500 trials, while DIRECT-L goes on dividing the box.
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nFX=(x1-0.3)^2+(x2-0.6)^2+(x3-0.2)^2\n");
    const ToolResult result = test::RunCompare(
        dir, {"--methods", "nlopt-bobyqa,nlopt-direct-l", "--functions", "formula", "--runs", "1",
              "--budget", "500", "--quiet", "--output", (dir / "out").string()});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::vector<std::string> runs = test::Lines(test::ReadFile(dir / "out" / "runs.csv"));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[1].starts_with("nlopt-bobyqa,") && runs[1].ends_with(",1")) << runs[1];
    EXPECT_TRUE(runs[2].starts_with("nlopt-direct-l,") && runs[2].ends_with(",0")) << runs[2];
}

TEST(CompareEngine, CancelStartsNoJobAndKeepsTheFinishedOnes)
{
    TempDir dir;
    const ConfigFile none(dir / "none.ini", '.');
    const auto setups = ResolveFunctions({"branin", "hartmann3"}, {3}, none);
    // 2 functions x 2 methods x 5 runs give 20 jobs in the order function, method, run, so the
    // first five are Mig1 on branin.
    const auto inputs = JobInputs(JobList(setups, {Method::Mig1, Method::Exkor}, 5, 80, 5), setups);
    StopRequest stop;
    EngineSettings settings;
    settings.nrfile = test::GoldenFile("nrfile.txt");
    // With one worker the jobs finish in list order and nothing else is under way when the stop
    // comes. With more workers the indices seen could differ from 0, 1, 2.
    settings.workers = 1;
    settings.stop = &stop;
    std::vector<std::size_t> seen;
    // The callback runs as each job finishes, and a stop requested in it takes effect before the
    // next job is started, so the third record is kept and there is no fourth.
    EngineOutcome outcome = RunJobs(inputs, settings, [&](std::size_t index, const RunRecord&) {
        seen.push_back(index);
        if (seen.size() == 3)
            stop.Request();
    });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
    const std::vector<RunRecord> finished = std::move(outcome).Finished();
    ASSERT_EQ(finished.size(), 3u);
    EXPECT_EQ(finished[2].job, inputs[2].job);
    // Budget 80 and Mig1's one trial more: a finished run is whole, not cut short by the stop.
    EXPECT_EQ(finished[2].Trials(), 81);

    // Cancelled before the start: nothing runs, the folder holds the empty files.
    const ToolResult early = test::RunCompare(dir, {"--runs", "2", "--quiet", "--output",
                                           (dir / "early").string()}, &stop);
    // A cancelled comparison exits with 1 although nothing failed.
    EXPECT_EQ(early.code, 1);
    EXPECT_EQ(test::ReadFile(dir / "early" / "runs.csv"),
              "method,function,dim,run,trials,final_best,final_gap,messages\n");
}

TEST(CompareEngine, WorkersDefaultToTheCpusThisThreadMayUse)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(UsableCpus(), CPU_COUNT(&all));
    // Pinned as taskset or a batch system's share would: one of them.
    int first = 0;
    // The lowest processor this thread may use. It need not be 0, as the test itself may run under
    // a restricted mask.
    while (!CPU_ISSET(first, &all))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    // The count is stored and the old mask restored before the check, so the pin does not stay on
    // the thread for the tests after this one.
    const int pinned = UsableCpus();
    ::sched_setaffinity(0, sizeof all, &all);
    EXPECT_EQ(pinned, 1);
}

TEST(CompareEngine, BestSoFarIsTheLowestValueYet)
{
    TempDir dir;
    // The dimension 3 is not used: six-hump-camel has two, which is why 50 trials give 100
    // coordinates below.
    const auto setups = ResolveFunctions({"six-hump-camel"}, {3}, ConfigFile(dir / "n.ini", '.'));
    const auto inputs = JobInputs(JobList(setups, {Method::Bayes}, 1, 50, 5), setups);
    const RunRecord record = RunOneJob(inputs[0], test::GoldenFile("nrfile.txt"), true);
    // Bayes makes exactly its budget of trials, unlike Mig1, which makes one more.
    ASSERT_EQ(record.Trials(), 50);
    EXPECT_EQ(record.points.size(), 100u);
    // Recomputes the running minimum from the raw values; the record's best must equal it at each
    // trial, the first included.
    double lowest = record.values[0];
    for (int t = 0; t < record.Trials(); ++t) {
        lowest = std::min(lowest, record.values[t]);
        EXPECT_EQ(record.best[t], lowest) << t;
    }
}

TEST(CompareJobList, CatalogueBoxCentreAndTheUsersSettingsForFormula)
{
    TempDir dir;
    // XP1 and XP2 differ from the centre of the box, which is (1, 1), so a start point taken from
    // the box instead of the settings would show.
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nN=2\nXZ1=-1\nXV1=3\nXP1=0.25\nXZ2=0\n"
                                         "XV2=2\nXP2=1.5\nFX=x1^2+x2\n");
    const auto setups = ResolveFunctions({"branin", "ackley", "formula"}, {2, 5},
                                         ConfigFile(dir / "bkonfig.ini", '.'));
    ASSERT_EQ(setups.size(), 4u);  // ackley at 2 and 5
    // Branin's box is [-5, 10] x [0, 15], and its start is the centre: (-5 + 10) / 2 = 2.5 and (0
    // + 15) / 2 = 7.5.
    EXPECT_EQ(setups[0].lower, (std::vector<double>{-5, 0}));
    EXPECT_EQ(setups[0].upper, (std::vector<double>{10, 15}));
    EXPECT_EQ(setups[0].initial, (std::vector<double>{2.5, 7.5}));
    EXPECT_EQ(setups[2].dim, 5);
    EXPECT_EQ(*setups[2].fstar, 0.0);
    // The formula's setup comes last, has dimension 2 from N and not from the list {2, 5}, and
    // starts at the user's XP values.
    EXPECT_EQ(setups[3].initial, (std::vector<double>{0.25, 1.5}));
    EXPECT_FALSE(setups[3].fstar.has_value());
    // The budget goes out as IT and the run number as R. The text is compared whole, so the order
    // of the keys and the shortest form of the numbers count too.
    EXPECT_EQ(JobSettingsText({Method::Exkor, "formula", 2, 7, 100, 4}, setups[3]),
              "[Parametrai]\nIT=100\nLT=4\nN=2\nXZ1=-1\nXV1=3\nXP1=0.25\nXZ2=0\nXV2=2\nXP2=1.5\n"
              "F=formula\nFX=x1^2+x2\nR=7\n");
    // Function, then method, then run.
    const std::vector<Job> jobs = JobList(setups, {Method::Mig1, Method::Lpmin}, 2, 10, 1);
    // 4 setups x 2 methods x 2 runs. A job's index is setup x 4 + method x 2 + run, so 1 is
    // branin's second Mig1 run, 2 its first LPmin run, and 4 opens ackley in dimension 2.
    ASSERT_EQ(jobs.size(), 16u);
    EXPECT_EQ(jobs[1], (Job{Method::Mig1, "branin", 2, 1, 10, 1}));
    EXPECT_EQ(jobs[2], (Job{Method::Lpmin, "branin", 2, 0, 10, 1}));
    EXPECT_EQ(jobs[4], (Job{Method::Mig1, "ackley", 2, 0, 10, 1}));
}

}  // namespace
}  // namespace sodrava::compare
