#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/MethodTraits.h"
#include "compare/Plan.h"
#include "params/ConfigFile.h"
#include "compare/Report.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "language/Language.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

const std::vector<std::string> kSmall = {"--methods", "mig1,nlopt-direct-l", "--functions",
                                         "branin,rastrigin", "--runs", "3", "--budget", "60",
                                         "--lt", "5", "--jobs", "2", "--quiet"};

std::vector<std::string> With(std::vector<std::string> arguments, std::vector<std::string> more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

test::ToolResult Report(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    const int code = RunReportTool(arguments, out, err);
    return {code, out.str(), err.str()};
}

std::size_t At(const std::string& text, const std::string& part)
{
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    return at;
}

TEST(CompareReport, AnyFolderGivesTheSameBytesFromTheToolTheMergeAndTheReportTool)
{
    const test::TempDir dir;
    const auto whole = dir / "whole";
    ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--output", whole.string(), "--report"})).code, 0);
    const std::string report = test::ReadFile(whole / kReportFile);

    // The report of what the folder holds: its summary is summary.csv to the byte.
    auto [plan, runs] = ReadFolder(whole);
    const ComparisonResult result = Summarise(std::move(runs), plan.Known());
    EXPECT_EQ(SummaryCsv(result), test::ReadFile(whole / "summary.csv"));
    EXPECT_EQ(report, ReportHtml(plan, result));

    // Again, by the report tool, into another file: the same bytes.
    ASSERT_EQ(Report({whole.string(), "--output", (dir / "again.html").string()}).code, 0);
    EXPECT_EQ(test::ReadFile(dir / "again.html"), report);

    // Two shards merged with --report: the single process's report.
    for (const char* shard : {"1/2", "2/2"})
        ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--shard", shard, "--output",
                                                       (dir / ("s" + std::string(1, shard[0]))).string()}))
                      .code,
                  0);
    ASSERT_EQ(test::RunCompare(dir, {"--merge", (dir / "s1").string(), (dir / "s2").string(),
                                     "--output", (dir / "merged").string(), "--report", "--quiet"})
                  .code,
              0);
    EXPECT_EQ(test::ReadFile(dir / "merged" / kReportFile), report);
    // Cancelled before its first job, then resumed with --report: the same report.
    StopRequest stop;
    stop.Request();
    ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--output", (dir / "resumed").string()}), &stop).code, 1);
    ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--output", (dir / "resumed").string(), "--resume",
                                                   "--report"}))
                  .code,
              0);
    EXPECT_EQ(test::ReadFile(dir / "resumed" / kReportFile), report);
    // A shard alone has a report of its own, which says what it is a slice of.
    ASSERT_EQ(Report({(dir / "s1").string()}).code, 0);
    EXPECT_NE(test::ReadFile(dir / "s1" / kReportFile).find("--shard 1/2"), std::string::npos);
}

TEST(CompareReport, HoldsItsPartsInOrderSelfContained)
{
    const test::TempDir dir;
    const auto folder = dir / "c";
    ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--dims", "2,4", "--output", folder.string()})).code, 0);
    ASSERT_EQ(Report({folder.string()}).code, 0);
    const std::string html = test::ReadFile(folder / kReportFile);

    // What was compared, the ranking, each function with its charts and tests, then the pooled
    // charts, ERT against dimension among them since there are two dims.
    const std::size_t compared = At(html, "<h2>Kas palyginta</h2>");
    EXPECT_LT(compared, At(html, "sodrava-compare --methods mig1,nlopt-direct-l --functions "
                                 "branin,rastrigin --dims 2,4 --runs 3 --budget 60 --lt 5"));
    EXPECT_LT(compared, At(html, "<h2>Reitingas</h2>"));
    EXPECT_LT(At(html, "<h2>Reitingas</h2>"), At(html, "<h2>Branin (2)</h2>"));
    EXPECT_LT(At(html, "<h2>Branin (2)</h2>"), At(html, "<h2>Rastrigin (2)</h2>"));
    EXPECT_LT(At(html, "<h2>Rastrigin (2)</h2>"), At(html, "<h2>Rastrigin (4)</h2>"));
    EXPECT_LT(At(html, "<h2>Rastrigin (4)</h2>"), At(html, "<h2>Visos funkcijos</h2>"));
    EXPECT_LT(At(html, "<h2>Visos funkcijos</h2>"), At(html, "ERT(1e−2) pagal dimensiją"));
    At(html, "ERT(1e−6) pagal dimensiją");
    // Per function: convergence, ECDF and fixed budget, and the test matrix. Three groups and
    // the pooled ECDF and two ERT charts.
    std::size_t charts = 0;
    for (std::size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1))
        ++charts;
    EXPECT_EQ(charts, 3u * 3u + 3u);
    At(html, "Poriniai testai");
    // Nothing from outside: no script, no link, no image file.
    for (const char* outside : {"<script", "<link", "src=", "href=", "@import", "url("})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
    // No messages in these runs: no column for them.
    EXPECT_EQ(html.find("Pranešimai"), std::string::npos);

    // One dim of rastrigin (branin's 2 beside it does not count): no ERT against dimension.
    ASSERT_EQ(test::RunCompare(dir, With(kSmall, {"--output", (dir / "one").string(), "--report"})).code, 0);
    EXPECT_EQ(test::ReadFile(dir / "one" / kReportFile).find("pagal dimensiją"), std::string::npos);
}

RunRecord Record(const std::string& method, int run, std::vector<double> best, int messages = 0)
{
    RunRecord record;
    record.job = {MethodOfBatchName(method)->method, "branin", 2, run, int(best.size()), 0};
    record.values = best;
    record.best = std::move(best);
    record.messages = messages;
    return record;
}

ComparisonPlan BraninPlan(std::vector<std::string> methods, int runs, int budget, double fstar)
{
    ComparisonPlan plan;
    for (const std::string& method : methods)
        plan.methods.push_back(MethodOfBatchName(method)->method);
    plan.functions = {{}};
    plan.functions[0].name = "branin";
    plan.functions[0].dim = 2;
    plan.functions[0].fstar = fstar;
    plan.runs = runs;
    plan.budget = budget;
    return plan;
}

TEST(CompareReport, TheRankingMarksTheBestAndThoseNotWorseAndTheMessages)
{
    // f* = 0. Bayes and Exkor reach 0 at trial 2 in every run, Bayes with one run at trial 1;
    // Mig1 stays at 5. Eight runs each: Mig1 is worse after Holm, Exkor is not.
    std::vector<RunRecord> runs;
    for (int r = 0; r < 8; ++r) {
        runs.push_back(Record("bayes", r, {r == 0 ? 0.0 : 3.0, 0.0, 0.0}));
        runs.push_back(Record("exkor", r, {3.0, 0.0, 0.0}, r == 0 ? 2 : 0));
        runs.push_back(Record("mig1", r, {5.0, 5.0, 5.0}));
    }
    const ComparisonPlan plan = BraninPlan({"bayes", "exkor", "mig1"}, 8, 3, 0.0);
    const ComparisonResult result = Summarise(runs, plan.Known());
    const std::string html = ReportHtml(plan, result);
    EXPECT_NE(html.find("<td class=\"name best\">Bayes</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"name tie\">Exkor</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"name\">Mig1</td>"), std::string::npos);
    // ERT at 1e-2: Bayes (1 + 7 * 2) / 8, Exkor 16 / 8: a ratio of 16 / 15, and its interval
    // in the tool tip; Mig1 never gets there.
    EXPECT_NE(html.find("<td title=\"ERT = 1.875; 10–90 %: "), std::string::npos);
    EXPECT_NE(html.find(">1.07</td>"), std::string::npos);
    EXPECT_NE(html.find("<td title=\"ERT = ∞; 10–90 %: ∞ – ∞\">∞</td>"), std::string::npos);
    // Exkor's two messages get a column.
    EXPECT_NE(html.find("<th>Pranešimai</th>"), std::string::npos);
    EXPECT_NE(html.find("<td>2</td></tr>"), std::string::npos);
}

// A plan recorded without its command line: the command and the budget are made from the plan,
// a budget per variable and the instances included.
TEST(CompareReport, APlanWithoutItsCommandLineGivesItsBudgetPerVariableAndInstances)
{
    ComparisonPlan plan = BraninPlan({"mig1"}, 1, 20, 0.0);
    plan.budgetPerDim = true;
    plan.functions[0].name = "bbob-f1";
    plan.functions.push_back(plan.functions[0]);
    plan.functions[0].instance = 1;
    plan.functions[1].instance = 2;
    const std::string html = ReportHtml(plan, Summarise({}, plan.Known()));
    EXPECT_NE(html.find("IT = 20·N, LT = 0"), std::string::npos);
    EXPECT_NE(html.find("--budget 20d --lt 0 --instances 1,2</code>"), std::string::npos) << html;
}

// A file of the folder that will not open is named with the system's reason.
TEST(CompareReport, AFolderFileThatWillNotOpenIsNamedWithTheReason)
{
    const test::TempDir dir;
    const ComparisonPlan plan = BraninPlan({"mig1"}, 3, 2, 0.397887);
    WriteFolder(dir / "f", plan, Summarise({Record("mig1", 0, {3.0, 2.0})}, plan.Known()));
    for (const char* file : {"runs.csv", kPlanFile}) {
        std::filesystem::remove(dir / "f" / file);
        const test::ToolResult result = Report({(dir / "f").string()});
        EXPECT_EQ(result.code, 1) << file;
        EXPECT_NE(result.err.find((dir / "f" / file).string() + ": " + std::strerror(ENOENT)),
                  std::string::npos)
            << result.err;
    }
}

TEST(CompareReport, RefusesWhatIsNotAComparisonFolderAndSaysACancelledOne)
{
    const test::TempDir dir;
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {"a", "b"}, {"--output"}, {"--bogus", "x"}}) {
        const test::ToolResult result = Report(arguments);
        EXPECT_EQ(result.code, 2);
        EXPECT_NE(result.err.find("Usage: sodrava-report"), std::string::npos);
    }
    EXPECT_EQ(Report({}).err.substr(0, 31), "sodrava-report: which folder?\nU");
    UseLanguage("lt");
    const test::ToolResult lithuanian = Report({"--bogus"});
    UseLanguage("");
    EXPECT_TRUE(lithuanian.err.starts_with("sodrava-report: netikėtas argumentas „--bogus“\n"
                                           "Naudojimas: sodrava-report"))
        << lithuanian.err;
    const test::ToolResult missing = Report({(dir / "none").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("comparison.txt"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "none" / kReportFile));

    // A folder saved before its jobs finished: the report says how far it got.
    const ComparisonPlan plan = BraninPlan({"mig1"}, 3, 2, 0.397887);
    const ComparisonResult result =
        Summarise({Record("mig1", 0, {3.0, 2.0})}, plan.Known());
    WriteFolder(dir / "part", plan, result);
    ASSERT_EQ(Report({(dir / "part").string()}).code, 0);
    EXPECT_NE(test::ReadFile(dir / "part" / kReportFile).find("baigta 1 iš 3 darbų"),
              std::string::npos);
}

TEST(CompareReport, AFoldersSetupsAreMadeAgainOnlyFromTheSettingsItRanWith)
{
    // What the window replays from an opened folder: the catalogue's functions as they were,
    // and a formula only while the settings give the digest the folder recorded.
    const test::TempDir dir;
    const auto settings = [&](const std::string& fx) {
        test::WriteFile(dir / "bkonfig.ini",
                        "[Parametrai]\nN=2\nXZ1=0\nXV1=1\nXZ2=0\nXV2=1\nFX=" + fx + "\n");
    };
    settings("x1^2+x2");
    ASSERT_EQ(test::RunCompare(dir, {"--methods", "mig1", "--functions", "branin,formula", "--runs",
                                     "1", "--budget", "20", "--quiet", "--output",
                                     (dir / "c").string()})
                  .code,
              0);
    const ComparisonPlan plan = ReadFolder(dir / "c").first;
    const std::vector<FunctionSetup> setups =
        RecordedSetups(plan, ConfigFile(dir / "bkonfig.ini", '.'));
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[1].name, "formula");
    for (std::size_t i = 0; i < setups.size(); ++i)
        EXPECT_EQ(SettingsDigest(plan, setups[i]), plan.settings[i]);

    settings("x1^2+2*x2");
    try {
        RecordedSetups(plan, ConfigFile(dir / "bkonfig.ini", '.'));
        ADD_FAILURE() << "other settings taken";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("formula (N = 2)"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace sodrava::compare
