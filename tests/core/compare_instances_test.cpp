// A comparison over the instances of the BBOB functions: the options, one job per instance, the
// instance column, pooled statistics and the folder read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compare/Charts.h"
#include "compare/JobList.h"
#include "compare/Options.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "functions/bbob/Generator.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;

// Gives each case in this file the same second argument, so that a difference in the result can
// come only from the options under test.
CompareOptions Parse(const std::vector<std::string>& arguments)
{
    return ParseCompareArguments(arguments, {"mig1"});
}

TEST(CompareInstances, InstancesAndBudgetPerVariableAreRead)
{
    // Ranges include both ends and mix with single numbers; the list comes out expanded in the
    // order given.
    EXPECT_EQ(Parse({"--instances", "1-3,7,101-102"}).instances,
              (std::vector<int>{1, 2, 3, 7, 101, 102}));
    EXPECT_TRUE(Parse({}).instances.empty());
    // The suffix is split off and kept as a flag. The budget stays 100 here, and the
    // multiplication by a function's dimension is left to JobList.
    const CompareOptions perDim = Parse({"--budget", "100d"});
    EXPECT_EQ(perDim.budget, 100);
    EXPECT_TRUE(perDim.budgetPerDim);
    EXPECT_FALSE(Parse({"--budget", "100"}).budgetPerDim);
    // In order: a reversed range, instance zero, a repeat (2 already lies in 1-3), a number too
    // large, a range without its end, a negative instance, then a budget with no number, with an
    // unknown suffix, and below zero.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--instances", "3-1"}, {"--instances", "0"},
          {"--instances", "1-3,2"}, {"--instances", "10001"}, {"--instances", "1-"},
          {"--instances", "-3"}, {"--budget", "d"}, {"--budget", "10x"}, {"--budget", "-1d"}})
        EXPECT_THROW(Parse(bad), UsageError) << testing::PrintToString(bad);
}

TEST(CompareInstances, EveryInstanceIsAProblemWithItsOwnFStar)
{
    const ConfigFile none = ConfigFile::FromText("", '.');
    const std::vector<FunctionSetup> setups =
        ResolveFunctions({"branin", "bbob", "rastrigin"}, {2, 5}, none, {3, 101});
    // branin counts once although two dimensions are asked for, bbob gives 24 functions in 2
    // dimensions on 2 instances, and rastrigin one setup per dimension: 1 + 96 + 2 = 99.
    ASSERT_EQ(setups.size(), 1u + 24 * 2 * 2 + 2);
    // A function outside BBOB ignores the requested 3 and 101 and carries instance 0, which stands
    // for no instance.
    EXPECT_EQ(setups[0].instance, 0);
    EXPECT_EQ(setups.back().instance, 0);
    // Skip branin, then the four setups of each of f1 to f6; offset 3 is the last of f7's own
    // four, so the index is 1 + 24 + 3 = 28.
    const FunctionSetup& f7 = setups[1 + 6 * 4 + 3];  // bbob-f7, N 5, instance 101
    EXPECT_EQ(f7.name, "bbob-f7");
    EXPECT_EQ(f7.dim, 5);
    EXPECT_EQ(f7.instance, 101);
    EXPECT_EQ(f7.fstar, bbob::OptimumValue(7, 101));
    EXPECT_EQ(f7.lower, std::vector<double>(5, -5.0));
    EXPECT_EQ(f7.upper, std::vector<double>(5, 5.0));

    // Two setups, two methods and two runs make 8 jobs. The setup varies slowest, so f7 has jobs 0
    // to 3 and branin starts at 4. A budget of 100 per variable becomes 500 for N 5 and 200 for N
    // 2.
    const std::vector<Job> jobs = JobList({f7, setups[0]}, {Method::Mig1, Method::Lpmin}, 2, 100, 5, true);
    ASSERT_EQ(jobs.size(), 8u);
    EXPECT_EQ(jobs[0], (Job{Method::Mig1, "bbob-f7", 5, 0, 500, 5, 101}));
    EXPECT_EQ(jobs[3], (Job{Method::Lpmin, "bbob-f7", 5, 1, 500, 5, 101}));
    EXPECT_EQ(jobs[4], (Job{Method::Mig1, "branin", 2, 0, 200, 5, 0}));
    // The newlines in the searched text make F and FI whole, adjacent lines. A job with instance 0
    // gets no FI line at all.
    const std::string settings = JobSettingsText(jobs[0], f7);
    EXPECT_NE(settings.find("\nF=bbob-f7\nFI=101\n"), std::string::npos) << settings;
    EXPECT_EQ(JobSettingsText(jobs[4], setups[0]).find("FI="), std::string::npos);
}

// Uses one sequence both as the values and as the best so far, so callers must pass numbers that
// never rise. The copy into values has to come before the move, which leaves the argument empty.
RunRecord Record(int instance, int run, std::vector<double> best)
{
    RunRecord record;
    record.job = {Method::Mig1, "bbob-f1", 2, run, 4, 1, instance};
    record.values = best;
    record.best = std::move(best);
    return record;
}

TEST(CompareInstances, StatisticsPoolTheInstancesEachFromItsOwnFStar)
{
    // f* 10 on instance 1 and 20 on instance 2: 20.5 is a gap of 0.5 on the one, 10.5 on the other.
    const auto known = [](const std::string&, int, int instance) -> std::optional<double> {
        return instance == 1 ? 10.0 : 20.0;
    };
    // The final gaps are 10 - 10 = 0, 20.5 - 20 = 0.5 and 20 - 20 = 0. Method, function and
    // dimension agree, so the three runs fall into one summary row despite their two instances.
    const std::vector<RunRecord> runs = {Record(1, 0, {11, 10.5, 10}), Record(2, 0, {20.5, 20.5, 20.5}),
                                         Record(2, 1, {30, 25, 20})};
    const ComparisonResult result = Summarise(runs, known);
    ASSERT_EQ(result.summary.size(), 1u);
    const SummaryRow& row = result.summary[0];
    EXPECT_EQ(row.runs, 3);
    EXPECT_DOUBLE_EQ(row.successRate, 2.0 / 3.0);
    // Runtimes to 1e-2: 3 (success), 3 (none), 3 (success): COCO's ERT is 9 / 2.
    EXPECT_DOUBLE_EQ(row.ert[0], 4.5);
    // With instance 1's f* used for all the runs, the worst gap would be 10.5 instead.
    EXPECT_DOUBLE_EQ(row.gapWorst, 0.5);
    EXPECT_DOUBLE_EQ(row.gapBest, 0.0);
    const std::vector<std::string> lines = test::Lines(RunsCsv(result));
    EXPECT_EQ(lines[0], "method,function,instance,dim,run,trials,final_best,final_gap,messages");
    EXPECT_EQ(lines[2], "mig1,bbob-f1,2,2,0,3,20.5,0.5,0");
    EXPECT_EQ(test::Lines(TrialsCsv(result, false))[0],
              "method,function,instance,dim,run,trial,value,best");
    // The IOHprofiler meta-data give the instances.
    for (const OutputFile& file : ComparisonFiles(result, false)) {
        if (file.path.extension() != ".info" || *file.path.begin() != kIohFolder)
            continue;
        // Each entry reads instance:trials|final gap, one per run in the order of the records, so
        // instance 2 appears twice.
        EXPECT_NE(file.Contents().find(".dat, 1:3|0, 2:3|0.5, 2:3|0\n"), std::string::npos)
            << file.Contents();
    }
}

TEST(CompareInstances, ConvergenceChartMeasuresEachRunFromItsInstancesFStar)
{
    // Half a unit above its own instance's f* at every trial: a gap of 0.5 throughout.
    std::vector<RunRecord> runs;
    for (int instance : {1, 2}) {
        const double fstar = bbob::OptimumValue(1, instance);
        runs.push_back(Record(instance, 0, {fstar + 0.5, fstar + 0.5}));
    }
    // The f* passed in is that of instance 1 alone. If the chart used it for both runs, instance
    // 2's curve would be off by the difference between the two optima.
    const charts::Chart chart =
        ConvergenceChart(runs, "bbob-f1", 2, {bbob::OptimumValue(1, 1), true});
    // Both runs belong to mig1 and share one series. Their gaps are equal, so the upper edge of
    // the band lies on the curve itself.
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].y, (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(chart.series[0].high, (std::vector<double>{0.5, 0.5}));
}

TEST(CompareInstances, ShardsOfAComparisonOverInstancesMergeIntoTheWhole)
{
    TempDir dir;
    const std::vector<std::string> common = {"--methods", "mig1,lpmin", "--functions",
                                             "bbob-f1,bbob-f24,branin", "--instances", "1-2",
                                             "--dims", "2", "--runs", "1", "--budget", "5d",
                                             "--quiet"};
    const auto run = [&](const std::vector<std::string>& more) {
        std::vector<std::string> arguments = common;
        arguments.insert(arguments.end(), more.begin(), more.end());
        const test::ToolResult result = test::RunCompare(dir, arguments);
        EXPECT_EQ(result.code, 0) << result.err;
    };
    run({"--output", (dir / "whole").string()});
    run({"--shard", "1/2", "--output", (dir / "a").string()});
    run({"--shard", "2/2", "--output", (dir / "b").string()});
    // The merge is given no methods, functions or budget: it has to take the comparison from the
    // folders themselves.
    const test::ToolResult merged = test::RunCompare(
        dir, {"--merge", (dir / "a").string(), (dir / "b").string(), "--output",
              (dir / "merged").string(), "--quiet"});
    ASSERT_EQ(merged.code, 0) << merged.err;
    EXPECT_EQ(test::FilesIn(dir / "merged"), test::FilesIn(dir / "whole"));
    const std::string plan = test::ReadFile(dir / "whole" / "comparison.txt");
    // The plan keeps the budget as it was typed, per variable. A function line ends with the
    // instance only for a BBOB function; branin's stops after f*.
    EXPECT_NE(plan.find("budget=5d\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find("function=bbob-f24,2,102.61,1\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find("function=branin,2,0.3978873577297384\n"), std::string::npos) << plan;
    const std::vector<std::string> runs = test::Lines(test::ReadFile(dir / "whole" / "runs.csv"));
    // The header, 2 methods on 2 functions and 2 instances, then branin once per method: 1 + 8 + 2
    // = 11 lines.
    ASSERT_EQ(runs.size(), 1u + 2 * 2 * 2 + 2);
    EXPECT_TRUE(runs[1].starts_with("mig1,bbob-f1,1,2,0,")) << runs[1];
    // The instance column belongs to the whole table, so branin fills it with 0.
    EXPECT_TRUE(runs.back().starts_with("lpmin,branin,0,2,0,")) << runs.back();
}

}  // namespace
}  // namespace sodrava::compare
