// The merge of shard folders: every problem named at once with the commands that run the
// missing slices again, inputs that differ refused by name, and the slice of a Slurm array task.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare/Options.h"
#include "compare/Plan.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;
using test::ToolResult;

// No methods are named, so the four default ones run: 4 methods, 2 functions and 2 runs make 16
// jobs. The formula function is read from bkonfig.ini, so WriteFormula has to come before any run
// with these options.
const std::vector<std::string> kSmall = {"--functions", "branin,formula", "--runs", "2",
                                         "--budget", "30", "--lt", "5", "--quiet"};

// Runs one slice of the kSmall comparison into a folder under dir. The variables stand in for the
// environment that "--shard auto" reads; left empty, the run sees no Slurm task.
ToolResult RunShard(const TempDir& dir, const std::string& shard, const std::string& output,
                 const std::map<std::string, std::string>& variables = {})
{
    std::vector<std::string> arguments = kSmall;
    arguments.insert(arguments.end(), {"--shard", shard, "--output", (dir / output).string()});
    return test::RunCompare(dir, arguments, nullptr, variables);
}

// Neither checks that the folders exist nor that the merge succeeds, so tests can pass bad inputs
// and look at the exit code and messages themselves.
ToolResult Merge(const TempDir& dir, const std::vector<std::string>& folders,
                 const std::string& output = "merged")
{
    std::vector<std::string> arguments = {"--merge"};
    for (const std::string& folder : folders)
        arguments.push_back((dir / folder).string());
    arguments.insert(arguments.end(), {"--output", (dir / output).string(), "--quiet"});
    return test::RunCompare(dir, arguments);
}

// Replaces the whole file and varies FX alone, so two comparisons made around a call differ in
// nothing but the formula.
void WriteFormula(const TempDir& dir, const std::string& fx)
{
    test::WriteFile(dir / "bkonfig.ini",
                    "[Parametrai]\nN=2\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nFX=" + fx + "\n");
}

TEST(CompareMerge, NamesEveryProblemAtOnceAndTheCommandsThatRunTheMissingSlices)
{
    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    for (const std::string i : {"1", "3"})
        ASSERT_EQ(RunShard(dir, i + "/5", "part" + i).code, 0);
    // The stop is requested before the run starts, so slice 4 leaves a folder with its plan and
    // none of its 3 jobs finished.
    StopRequest stop;
    stop.Request();
    std::vector<std::string> cancelled = kSmall;
    cancelled.insert(cancelled.end(), {"--shard", "4/5", "--output", (dir / "part4").string()});
    ASSERT_EQ(test::RunCompare(dir, cancelled, &stop).code, 1);
    // Slice 3 once more, from a formula of other settings.
    WriteFormula(dir, "x1^2+2*x2");
    // This run succeeds, since the folder is sound in itself; it only fails to match part1 when
    // the two are merged.
    ASSERT_EQ(RunShard(dir, "3/5", "other3").code, 0);

    // Two good slices, a cancelled one, one of another comparison and a folder that does not
    // exist. Slices 2 and 5 are in none of them.
    const ToolResult merged = Merge(dir, {"part1", "part3", "part4", "other3", "nothere"});
    EXPECT_EQ(merged.code, 1);
    const std::string d = dir.Path().string() + "/";
    const std::string options = "sodrava-compare --methods mig1,lpmin,bayes,exkor --functions "
                                "branin,formula --dims 3 --runs 2 --budget 30 --lt 5 --shard ";
    std::vector<std::string> lines = test::Lines(merged.err);
    // Five errors, one heading and three commands. The merge must go on after the first problem to
    // report them all.
    ASSERT_EQ(lines.size(), 9u) << merged.err;
    EXPECT_TRUE(lines[2].starts_with("error: " + d + "other3: kitas palyginimas nei " + d +
                                     "part1 (the settings of formula N=2 (its box, formula or "
                                     "program) differ: 'formula,2,"))
        << lines[2];
    // The line about other3 goes on to quote both settings, so only its start was checked above.
    // With it removed, the other eight can be compared whole.
    lines.erase(lines.begin() + 2);
    // Slice 4 is reported as cancelled, not as missing, yet it gets a command too. Slice 3 gets
    // none because part3 already holds it. The commands spell out the default methods and
    // dimensions, and name the absent folders after the pattern of the given ones.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "error: " + d + "nothere: no such folder",
                         "error: " + d + "part4: palyginimas nutrauktas, baigta 0 iš 3 darbų; "
                         "nutrauktos dalies sujungti negalima",
                         "error: Trūksta dalies 2/5",
                         "error: Trūksta dalies 5/5",
                         "to run them again:",
                         "  " + options + "2/5 --output " + d + "part2 --resume",
                         "  " + options + "4/5 --output " + d + "part4 --resume",
                         "  " + options + "5/5 --output " + d + "part5 --resume",
                     }));
    // A refused merge must not leave behind an output folder that could pass for a result.
    EXPECT_FALSE(std::filesystem::exists(dir / "merged"));

    // Run as printed, the slices merge into the comparison of one process.
    WriteFormula(dir, "x1^2+x2");
    // The formula has to be the first one again, or --resume would refuse part4 as another
    // comparison. For slices 2 and 5 there is nothing to resume, so they simply start.
    for (const std::string i : {"2", "4", "5"}) {
        std::vector<std::string> again = kSmall;
        again.insert(again.end(), {"--shard", i + "/5", "--output", (dir / ("part" + i)).string(),
                                   "--resume"});
        ASSERT_EQ(test::RunCompare(dir, again).code, 0);
    }
    ASSERT_EQ(Merge(dir, {"part1", "part2", "part3", "part4", "part5"}).code, 0);
    std::vector<std::string> whole = kSmall;
    whole.insert(whole.end(), {"--output", (dir / "whole").string()});
    ASSERT_EQ(test::RunCompare(dir, whole).code, 0);
    EXPECT_EQ(test::FilesIn(dir / "merged"), test::FilesIn(dir / "whole"));
}

TEST(CompareMerge, RefusesAnOutputAmongItsInputsAndADamagedTrialsFile)
{
    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    ASSERT_EQ(RunShard(dir, "1/1", "part").code, 0);
    const auto before = test::FilesIn(dir / "part");
    // The same folder under another spelling: comparing the paths as text would miss it and the
    // merge would write over its own input. Exit code 2 marks a usage error, against 1 for a merge
    // that fails on its data.
    const ToolResult into = Merge(dir, {"part"}, "part/../part");
    EXPECT_EQ(into.code, 2);
    EXPECT_NE(into.err.find("is one of the folders to merge"), std::string::npos) << into.err;
    EXPECT_EQ(test::FilesIn(dir / "part"), before);

    // A value below the best column of its own row.
    std::string trials = before.at("trials.csv");
    // The first row after the header. Its best column runs from the last comma before the line's
    // end up to that end, and only this text is replaced: a row ending in "3.5,3.5" would end in
    // "3.5,1e300".
    const std::size_t row = trials.find('\n') + 1;
    const std::size_t best = trials.rfind(',', trials.find('\n', row));
    trials.replace(best + 1, trials.find('\n', row) - best - 1, "1e300");
    test::WriteFile(dir / "part" / "trials.csv", trials);
    const ToolResult damaged = Merge(dir, {"part"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("trials.csv, eilutė 2: a value below its own best, the folder is "
                               "damaged"),
              std::string::npos)
        << damaged.err;
}

TEST(CompareMerge, ShardsOfOtherSequenceDataOrAnotherBuildAreRefusedByName)
{
    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    ASSERT_EQ(RunShard(dir, "1/2", "part1").code, 0);
    ASSERT_EQ(RunShard(dir, "2/2", "part2").code, 0);
    // Each round starts from this untouched copy, so the plans differ in one key at a time and the
    // message must name that key.
    const std::string plan = test::ReadFile(dir / "part2" / kPlanFile);
    for (const std::string key : {"nrfile=", "build="}) {
        SCOPED_TRACE(key);
        std::string other = plan;
        // Puts the extra letter directly after the equals sign, which changes the value and leaves
        // the key readable.
        other.insert(other.find(key) + key.size(), "x");
        test::WriteFile(dir / "part2" / kPlanFile, other);
        const ToolResult refused = Merge(dir, {"part1", "part2"});
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find(key == "nrfile=" ? "the sequence data (nrfile.txt) differ"
                                                    : "the builds of sodrava-compare differ"),
                  std::string::npos)
            << refused.err;
    }
}

TEST(CompareMerge, ShardAutoIsTheSlurmArrayTasksSliceAndTheMergePrintsItsSbatch)
{
    // Looks the variables up in a map instead of the process environment; a name that is not in it
    // counts as unset.
    const auto shard = [](std::map<std::string, std::string> variables) {
        return SlurmShard([variables](const std::string& name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional(it->second);
        });
    };
    // The slice is ID - MIN + 1 = 3 out of MAX - MIN + 1 = 4. The second half of the pair is the
    // array's first ID.
    EXPECT_EQ(shard({{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_MIN", "1"},
                     {"SLURM_ARRAY_TASK_MAX", "4"}}),
              (std::pair{Shard{3, 4}, 1}));
    // An array need not start at 1: ID 10 with MIN 10 is slice 1. Without MAX the number of slices
    // comes from COUNT.
    EXPECT_EQ(shard({{"SLURM_ARRAY_TASK_ID", "10"}, {"SLURM_ARRAY_TASK_MIN", "10"},
                     {"SLURM_ARRAY_TASK_COUNT", "3"}}),
              (std::pair{Shard{1, 3}, 10}));
    // No Slurm variables at all, neither MAX nor COUNT, an ID beyond MAX, and an ID that is not a
    // number.
    for (const auto& bad : std::vector<std::map<std::string, std::string>>{
             {},
             {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_MIN", "1"}},
             {{"SLURM_ARRAY_TASK_ID", "5"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_MAX", "4"}},
             {{"SLURM_ARRAY_TASK_ID", "x"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_MAX", "4"}},
         })
        EXPECT_THROW(shard(bad), UsageError) << bad.size();

    TempDir dir;
    WriteFormula(dir, "x1^2+x2");
    const std::map<std::string, std::string> task2 = {
        {"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "1"}, {"SLURM_ARRAY_TASK_MAX", "3"}};
    // Task 2 of an array from 1 to 3 becomes slice 2/3. The plan stores the resolved slice, not
    // the word auto, so a later merge needs no Slurm variables.
    ASSERT_EQ(RunShard(dir, "auto", "shard-2", task2).code, 0);
    const std::string plan = test::ReadFile(dir / "shard-2" / kPlanFile);
    EXPECT_NE(plan.find("shard=2/3\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find("slurm=1\n"), std::string::npos) << plan;
    const ToolResult merged = Merge(dir, {"shard-2"});
    EXPECT_EQ(merged.code, 1);
    // The single quotes keep the submitting shell from expanding the task ID; each task expands it
    // for itself, also in the folder name. The slice is written as ID/3 and not as auto, because
    // an array of only the missing tasks has another COUNT, here 2.
    EXPECT_NE(merged.err.find("to run them again:\n  sbatch --array=1,3 --wrap 'sodrava-compare "
                              "--methods mig1,lpmin,bayes,exkor --functions branin,formula --dims 3 "
                              "--runs 2 --budget 30 --lt 5 --shard $SLURM_ARRAY_TASK_ID/3 --output \"" +
                              (dir / "shard-$SLURM_ARRAY_TASK_ID").string() + "\" --resume'\n"),
              std::string::npos)
        << merged.err;
    // Outside a Slurm array auto has no slice to stand for, which is a usage error.
    EXPECT_EQ(RunShard(dir, "auto", "none").code, 2);
}

}  // namespace
}  // namespace sodrava::compare
