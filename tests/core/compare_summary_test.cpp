/*
 * Feeds small hand-made run records through Summarise and holds the result against figures worked
 * out on paper. MakeRun and HandMadeRuns build the input, Known supplies the reference minimum,
 * and the ComparisonResult then goes either straight to the checks or on to the CSV and
 * IOHprofiler writers, whose text is compared literally. Figures are mostly compared with
 * EXPECT_EQ, so a changed order of floating-point operations can fail a test even where the
 * mathematics is the same. One test writes a real folder under the system's temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "compare/Statistics.h"
#include "compare/Plan.h"
#include "compare/Summary.h"
#include "compare/Writers.h"
#include "functions/Catalogue.h"
#include "numerics/Gap.h"

namespace sodrava::compare {
namespace {

// The list serves both as the values and as the best-so-far column, so callers pass numbers that
// never rise. The budget is 3 whatever the length of the list; a shorter list is a run that
// stopped early.
RunRecord MakeRun(const std::string& method, const std::string& function, int dim, int run,
              std::vector<double> best)
{
    RunRecord record;
    // The lookup is dereferenced unchecked, so the name has to be one that MethodOfBatchName
    // knows.
    record.job = {MethodOfBatchName(method)->method, function, dim, run, 3, 1};
    // The copy has to come before the move on the next line, which leaves the parameter without
    // its numbers.
    record.values = best;
    record.best = std::move(best);
    return record;
}

// "sphere" (f* = 0) for Mig1 and LPmin, "formula" (f* unknown) for both, budget 3.
std::vector<RunRecord> HandMadeRuns()
{
    // Ordered by function, then method, then run, and the tests index the summary rows in that
    // order. lpmin has a single run on formula, which gives the tests unequal sample sizes and
    // quartiles taken from one value.
    return {
        MakeRun("mig1", "sphere", 2, 0, {1.5, 3e-3, 2e-7}),
        MakeRun("mig1", "sphere", 2, 1, {0.5, 0.5, 0.5}),
        MakeRun("lpmin", "sphere", 2, 0, {3e-5, 3e-5, 3e-5}),
        MakeRun("lpmin", "sphere", 2, 1, {2, 2e-7, 2e-7}),
        MakeRun("mig1", "formula", 3, 0, {-1, -2, -2}),
        MakeRun("mig1", "formula", 3, 1, {-3, -3, -3}),
        MakeRun("lpmin", "formula", 3, 0, {-2.5, -2.5, -2.5}),
    };
}

// Both integers are ignored, and any name other than "sphere" has no known minimum, so its gaps
// are taken from the best value found.
std::optional<double> Known(const std::string& function, int, int)
{
    return function == "sphere" ? std::optional<double>(0.0) : std::nullopt;
}

// Returns a reference into the result, which must outlive it. The dimension is not compared, which
// is enough while each function appears in one dimension; a missing point throws and so fails the
// test.
const EcdfPoint& EcdfAt(const ComparisonResult& result, const std::string& method,
                        const std::string& function, int budget)
{
    for (const EcdfPoint& p : result.ecdf)
        if (p.method == method && p.function == function && p.budget == budget)
            return p;
    throw std::runtime_error("no ECDF point");
}

TEST(CompareSummary, HandMadeRunsGiveTheWorkedFigures)
{
    const ComparisonResult result = Summarise(HandMadeRuns(), Known);
    ASSERT_EQ(result.summary.size(), 4u);
    const SummaryRow& a = result.summary[0];
    EXPECT_EQ(a.method, "mig1");
    EXPECT_EQ(a.function, "sphere");
    EXPECT_EQ(a.runs, 2);
    EXPECT_EQ(a.budget, 3);
    EXPECT_TRUE(a.reference.known);
    // Final gaps 2e-7 and 0.5: one success at 1e-6.
    EXPECT_EQ(a.successRate, 0.5);
    // 1e-2: run 0 at trial 2, run 1 never (3) -> 5/1; 1e-4 and 1e-6: 3 + 3 over 1.
    EXPECT_EQ(a.ert[0], 5.0);
    EXPECT_EQ(a.ert[1], 6.0);
    EXPECT_EQ(a.ert[2], 6.0);
    // Quartiles interpolate linearly between the sorted gaps 2e-7 and 0.5. The comparison is
    // exact, so the form of the expression matters: Q1 and the median are built up from the lower
    // gap, Q3 down from the upper one.
    EXPECT_EQ(a.gapMedian, 2e-7 + (0.5 - 2e-7) * 0.5);
    EXPECT_EQ(a.gapQ1, 2e-7 + (0.5 - 2e-7) * 0.25);
    EXPECT_EQ(a.gapQ3, 0.5 - (0.5 - 2e-7) * 0.25);
    EXPECT_EQ(a.gapBest, 2e-7);
    EXPECT_EQ(a.gapWorst, 0.5);
    // The median covers the runs that reached the target. Run 1 never gets to 1e-2, so run 0's
    // trial 2 stands alone; counting the failed run as 3 would give 2.5.
    EXPECT_EQ(a.runtimeMedian[0], 2.0);
    EXPECT_EQ(a.runtimeMedian[2], 3.0);

    const SummaryRow& b = result.summary[1];
    EXPECT_EQ(b.method, "lpmin");
    // Final gaps 3e-5 and 2e-7; runtimes to 1e-2 are 1 and 2, to 1e-6 3 (failed) and 2.
    EXPECT_EQ(b.successRate, 0.5);
    // Trials spent by both runs over the number of successes: (1 + 2) / 2 at 1e-2 and (3 + 2) / 1
    // at 1e-6, where the failed run pays its full length.
    EXPECT_EQ(b.ert[0], 1.5);
    EXPECT_EQ(b.ert[2], 5.0);
    EXPECT_EQ(b.runtimeMedian[0], 1.5);
    EXPECT_EQ(b.runtimeMedian[2], 2.0);

    // f* unknown: the best any run found (-3), marked.
    const SummaryRow& formulaA = result.summary[2];
    EXPECT_EQ(formulaA.function, "formula");
    EXPECT_FALSE(formulaA.reference.known);
    // mig1 ends at -2 and -3, so its own gaps are 1 and 0.
    EXPECT_EQ(formulaA.reference.fstar, -3.0);
    EXPECT_EQ(formulaA.gapBest, 0.0);
    EXPECT_EQ(formulaA.gapWorst, 1.0);
    const SummaryRow& formulaB = result.summary[3];
    // The reference is shared by the methods of a function: lpmin's best is -2.5, yet it is
    // measured from mig1's -3. Its gap of 0.5 reaches no target, so the expected runtime divides
    // by no success and is infinite, and the median has no value.
    EXPECT_EQ(formulaB.reference.fstar, -3.0);
    EXPECT_EQ(formulaB.successRate, 0.0);
    EXPECT_EQ(formulaB.ert[0], std::numeric_limits<double>::infinity());
    EXPECT_FALSE(formulaB.runtimeMedian[0].has_value());
}

// A method may land a few ulps below the catalogue's rounded f*: such a gap is 0 in every
// output, while the measured value stays in runs.csv.
TEST(CompareSummary, GapsBelowTheKnownMinimumCountAsZero)
{
    // The three runs last 2, 1 and 2 trials and end at different tiny negative values, so a gap
    // that was not clamped would show in the median, the quartile or the best.
    const ComparisonResult result = Summarise(
        {MakeRun("mig1", "sphere", 2, 0, {1, -2.2e-16}), MakeRun("mig1", "sphere", 2, 1, {-7.8e-14}),
         MakeRun("mig1", "sphere", 2, 2, {-2e-15, -2e-15})},
        Known);
    ASSERT_EQ(result.summary.size(), 1u);
    const SummaryRow& row = result.summary[0];
    EXPECT_EQ(row.gapMedian, 0.0);
    EXPECT_EQ(row.gapQ1, 0.0);
    EXPECT_EQ(row.gapBest, 0.0);
    EXPECT_EQ(row.gapWorst, 0.0);
    EXPECT_EQ(row.successRate, 1.0);
    EXPECT_NE(RunsCsv(result).find("\nmig1,sphere,2,0,2,-2.2e-16,0,0\n"), std::string::npos)
        << RunsCsv(result);
    // The header is repeated before each run. Run 2 has gap 0 from its first trial, and its second
    // line is there because the last trial is written even without an improvement.
    const std::string run = "\"function evaluation\" \"best-so-far f(x)\"\n";
    for (const OutputFile& file : IohFiles(result))
        EXPECT_EQ(file.Contents(),
                  file.path.extension() == ".dat"
                      ? run + "1 1\n2 0\n" + run + "1 0\n" + run + "1 0\n2 0\n"
                      : "suite = 'sodrava', funcId = 1, DIM = 2, algId = 'mig1'\n%\n"
                        "data_f1_sphere/IOHprofiler_f1_DIM2.dat, 0:2|0, 1:1|0, 2:2|0\n")
            << file.path;
    EXPECT_EQ(Gap(2.5, 0.5), 2.0);
    EXPECT_EQ(Gap(-1e-300, 0.0), 0.0);
}

TEST(CompareSummary, RuntimeDistributionCountsTargetsReachedPerFunctionAndPooled)
{
    // Targets at or above a gap g: floor(5 (2 - log10 g)) + 1. On sphere, method a reaches
    // 10 (gap 1.5) + 12 (0.5) at budget 1, 23 + 12 at 2, 44 + 12 at 3 of 2 x 51 pairs.
    const ComparisonResult result = Summarise(HandMadeRuns(), Known);
    // For a gap of 1.5, 5 (2 - 0.176) = 9.12, so 10 targets are reached; for 0.5 it is 11.5, so
    // 12. A gap of 0 reaches all 51.
    EXPECT_EQ(EcdfAt(result, "mig1", "sphere", 1).fraction, 22.0 / 102);
    EXPECT_EQ(EcdfAt(result, "mig1", "sphere", 2).fraction, 35.0 / 102);
    EXPECT_EQ(EcdfAt(result, "mig1", "sphere", 3).fraction, 56.0 / 102);
    // Method b: 33 (3e-5) + 9 (2), then 33 + 44 (2e-7).
    EXPECT_EQ(EcdfAt(result, "lpmin", "sphere", 1).fraction, 42.0 / 102);
    EXPECT_EQ(EcdfAt(result, "lpmin", "sphere", 3).fraction, 77.0 / 102);
    // Pooled for a with formula (gaps 2, 1, 1 and 0): 22 + 9 + 51 at 1, 56 + 11 + 51 at 3.
    EXPECT_EQ(EcdfAt(result, "mig1", "all", 1).fraction, 82.0 / 204);
    EXPECT_EQ(EcdfAt(result, "mig1", "all", 3).fraction, 118.0 / 204);
    // Pooling mixes dimensions 2 and 3, so 0 stands for "no single dimension"; EcdfCsv leaves that
    // cell empty.
    EXPECT_EQ(EcdfAt(result, "mig1", "all", 3).dim, 0);
    // 2 methods x 2 functions x 3 budgets, then 2 pooled x 3.
    EXPECT_EQ(result.ecdf.size(), 18u);
}

TEST(CompareSummary, OneTestPerPairOfMethodsOnEachFunctionHolmWithinTheFunction)
{
    // A third method on sphere alone makes three pairs there, while formula keeps one pair.
    std::vector<RunRecord> runs = HandMadeRuns();
    runs.push_back(MakeRun("bayes", "sphere", 2, 0, {7, 7, 7}));
    runs.push_back(MakeRun("bayes", "sphere", 2, 1, {8, 8, 8}));
    const ComparisonResult result = Summarise(runs, Known);
    ASSERT_EQ(result.tests.size(), 4u);  // sphere: ab, ac, bc; formula: ab
    EXPECT_EQ(result.tests[0].methodA, "mig1");
    EXPECT_EQ(result.tests[0].methodB, "lpmin");
    EXPECT_EQ(result.tests[2].methodA, "lpmin");
    EXPECT_EQ(result.tests[2].methodB, "bayes");
    std::vector<double> p;
    for (int i = 0; i < 3; ++i)
        p.push_back(result.tests[i].p);
    // Correcting the three sphere values by themselves must give the same numbers. With formula's
    // p in the same family the smallest would be multiplied by 4 instead of 3.
    const std::vector<double> holm = HolmCorrection(p);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(result.tests[i].pHolm, holm[i]);
    EXPECT_EQ(result.tests[3].function, "formula");
    EXPECT_EQ(result.tests[3].nA, 2);
    EXPECT_EQ(result.tests[3].nB, 1);
    EXPECT_EQ(result.tests[3].pHolm, result.tests[3].p);  // one pair: nothing to correct
}

TEST(CompareWriters, CsvFilesHaveTheirColumnsAndShortestNumbers)
{
    const ComparisonResult result = Summarise(HandMadeRuns(), Known);
    const std::string runs = RunsCsv(result);
    // The inner find gives the end of the header and the outer one the end of the next line, so
    // this cuts out exactly the first two lines.
    EXPECT_EQ(runs.substr(0, runs.find('\n', runs.find('\n') + 1) + 1),
              "method,function,dim,run,trials,final_best,final_gap,messages\n"
              "mig1,sphere,2,0,3,2e-07,2e-07,0\n");
    EXPECT_NE(runs.find("mig1,formula,3,0,3,-2,1,0\n"), std::string::npos);

    const std::string trials = TrialsCsv(result, false);
    EXPECT_EQ(trials.substr(0, trials.find('\n') + 1), "method,function,dim,run,trial,value,best\n");
    // Trials count from 0 here, so 0.003, the second value, is trial 1. The IOHprofiler files
    // count from 1.
    EXPECT_NE(trials.find("\nmig1,sphere,2,0,1,0.003,0.003\n"), std::string::npos);

    const std::string summary = SummaryCsv(result);
    // The single run gives 0.5 for all five gap figures. Infinite expected runtimes are written as
    // inf, while medians without a value become the three empty cells at the end.
    EXPECT_NE(summary.find("\nlpmin,formula,3,1,3,-3,0,0,inf,inf,inf,0.5,0.5,0.5,0.5,0.5,,,\n"),
              std::string::npos)
        << summary;

    const std::string ecdf = EcdfCsv(result);
    EXPECT_EQ(ecdf.substr(0, ecdf.find('\n') + 1), "method,function,dim,budget,fraction\n");
    EXPECT_NE(ecdf.find("\nmig1,all,,3,"), std::string::npos);

    const std::string tests = TestsCsv(result);
    EXPECT_EQ(tests.substr(0, tests.find('\n') + 1),
              "function,dim,method_a,method_b,n_a,n_b,u,z,p,p_holm\n");
}

TEST(CompareWriters, PointsColumnsReachTheLargestDimension)
{
    std::vector<RunRecord> runs = {MakeRun("mig1", "sphere", 2, 0, {1}), MakeRun("mig1", "cube", 3, 0, {2})};
    // Points are stored flat, dim numbers per trial; with one trial each that is 2 and 3 numbers.
    runs[0].points = {0.25, 0.5};
    runs[1].points = {1, 2, 3};
    const std::string trials = TrialsCsv(Summarise(runs, Known), true);
    // The header follows the widest run, and the sphere row is padded with an empty x3, so each
    // row has ten cells.
    EXPECT_EQ(trials,
              "method,function,dim,run,trial,value,best,x1,x2,x3\n"
              "mig1,sphere,2,0,0,1,1,0.25,0.5,\n"
              "mig1,cube,3,0,0,2,2,1,2,3\n");
}

TEST(CompareWriters, IohFilesPerMethodWithImprovementsAndTheLastTrial)
{
    const ComparisonResult result = Summarise(HandMadeRuns(), Known);
    const std::vector<OutputFile> files = IohFiles(result);
    const auto find = [&](const std::string& path) -> std::string {
        for (const OutputFile& file : files)
            if (file.path == path)
                return file.Contents();
        throw std::runtime_error("missing " + path);
    };
    // Functions are numbered in the order they appear in the runs: sphere is f1, formula f2. Each
    // entry after the path is run:trials|final gap.
    EXPECT_EQ(find("ioh/mig1/IOHprofiler_f1_sphere.info"),
              "suite = 'sodrava', funcId = 1, DIM = 2, algId = 'mig1'\n%\n"
              "data_f1_sphere/IOHprofiler_f1_DIM2.dat, 0:3|2e-07, 1:3|0.5\n");
    // Run 0 improves at each trial and gets three lines. Run 1 stays at 0.5, so trial 2 is left
    // out and trial 3 is written as the last.
    EXPECT_EQ(find("ioh/mig1/data_f1_sphere/IOHprofiler_f1_DIM2.dat"),
              "\"function evaluation\" \"best-so-far f(x)\"\n1 1.5\n2 0.003\n3 2e-07\n"
              "\"function evaluation\" \"best-so-far f(x)\"\n1 0.5\n3 0.5\n");
    // Gaps from the best known value where f* is unknown.
    EXPECT_EQ(find("ioh/lpmin/data_f2_formula/IOHprofiler_f2_DIM3.dat"),
              "\"function evaluation\" \"best-so-far f(x)\"\n1 0.5\n3 0.5\n");
    // 2 methods x 2 functions, each with one .info and, for its one dimension, one .dat.
    EXPECT_EQ(files.size(), 8u);
}

TEST(CompareWriters, FolderGetsEveryFileAndReplacesOldOnes)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("sodrava-compare-writers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "runs.csv") << "old"; }
    const ComparisonResult result = Summarise(HandMadeRuns(), Known);
    WriteFolder(folder, ComparisonPlan{}, result);
    for (const char* name : {"runs.csv", "trials.csv", "summary.csv", "ecdf.csv", "tests.csv",
                             "ioh/lpmin/IOHprofiler_f2_formula.info"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / name)) << name;
    // Reading the whole file back shows that "old" was replaced and not added to.
    std::ifstream in(folder / "runs.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), RunsCsv(result));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sodrava::compare
