// The runs on BBOB functions in COCO's own data format, as its bbob logger writes them.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "compare/CocoFiles.h"
#include "compare/Summary.h"
#include "support/BatchSupport.h"

namespace sodrava::compare {
namespace {

RunRecord Record(const std::string& function, int instance, int dim, std::vector<double> values)
{
    RunRecord record;
    record.job = {Method::Mig1, function, dim, 0, 100, 1, instance};
    double best = values.front();
    for (double v : values) {
        best = std::min(best, v);
        record.best.push_back(best);
    }
    record.values = std::move(values);
    return record;
}

std::map<std::string, std::string> Files(const std::vector<RunRecord>& runs)
{
    // f* 1 on instance 1 and 2 on instance 2.
    const ComparisonResult result = Summarise(
        runs, [](const std::string&, int, int instance) { return double(instance); });
    std::map<std::string, std::string> files;
    for (const OutputFile& file : CocoFiles(result, false))
        files[file.path.generic_string()] = file.Contents();
    return files;
}

TEST(CocoFiles, InfoFileListsEachDimensionAndEachRunsInstanceEvaluationsAndGap)
{
    const auto files = Files({Record("bbob-f3", 1, 2, {3, 2}), Record("bbob-f3", 2, 2, {2.5}),
                              Record("bbob-f3", 1, 5, {1.5}), Record("branin", 0, 2, {1})});
    const std::string header = "suite = 'bbob', funcId = 3, DIM = %1, Precision = 1.000e-08, "
                               "algId = 'mig1', coco_version = 'sodrava', logger = 'bbob', "
                               "data_format = 'bbob-new2'\n%\n";
    const auto block = [&](const std::string& dim) {
        std::string text = header;
        return text.replace(text.find("%1"), 2, dim);
    };
    EXPECT_EQ(files.at("coco/mig1/bbobexp_f3_i1.info"),
              block("2") + "data_f3/bbobexp_f3_DIM2_i1.dat, 1:2|1.0e+00, 2:1|5.0e-01\n" +
                  block("5") + "data_f3/bbobexp_f3_DIM5_i1.dat, 1:1|5.0e-01");
    // branin has no place in COCO's suite; every dimension has its three data files.
    std::vector<std::string> names;
    for (const auto& [name, text] : files)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "coco/mig1/bbobexp_f3_i1.info", "coco/mig1/data_f3/bbobexp_f3_DIM2_i1.dat",
                         "coco/mig1/data_f3/bbobexp_f3_DIM2_i1.rdat",
                         "coco/mig1/data_f3/bbobexp_f3_DIM2_i1.tdat",
                         "coco/mig1/data_f3/bbobexp_f3_DIM5_i1.dat",
                         "coco/mig1/data_f3/bbobexp_f3_DIM5_i1.rdat",
                         "coco/mig1/data_f3/bbobexp_f3_DIM5_i1.tdat"}));
    EXPECT_TRUE(Files({Record("branin", 0, 2, {1})}).empty());
}

TEST(CocoFiles, DataFilesWriteTheTargetAndEvaluationTriggersOfTheLogger)
{
    // Best - f*: 1e2, 99 (the targets are first asked at the second evaluation: written), 90,
    // 0.9, held, then below f* (written as f*); a value that is not finite is written as COCO
    // writes it.
    std::vector<double> values = {101, 100, 91, 1.9, 1.95, 1.9, 0.5};
    values.insert(values.end(), {std::numeric_limits<double>::infinity(), 3, 4, 5, 6, 7});
    const auto files = Files({Record("bbob-f1", 1, 2, values)});
    const std::string header = "% f evaluations | g evaluations | best noise-free fitness - Fopt "
                               "(1.000000000000e+00) + sum g_i+ | measured fitness | best "
                               "measured fitness or single-digit g-values | x1 | x2...\n";
    EXPECT_EQ(files.at("coco/mig1/data_f1/bbobexp_f1_DIM2_i1.dat"),
              header + "1 0 +1.000000000e+02 +1.010000000e+02 +1.010000000e+02\n"
                       "2 0 +9.900000000e+01 +1.000000000e+02 +1.000000000e+02\n"
                       "3 0 +9.000000000e+01 +9.100000000e+01 +9.100000000e+01\n"
                       "4 0 +9.000000000e-01 +1.900000000e+00 +1.900000000e+00\n"
                       "7 0 +0.000000000e+00 +5.000000000e-01 +1.000000000e+00\n");
    // Evaluations 1 .. 8, 10, 11, 12 (10^(k/20) rounded down; 2, 4, 10 are also N {1,2,5} 10^k);
    // the last (13) is added with the best value and the best point.
    const std::vector<std::string> tdat =
        test::Lines(files.at("coco/mig1/data_f1/bbobexp_f1_DIM2_i1.tdat"));
    ASSERT_EQ(tdat.size(), 13u);
    EXPECT_EQ(tdat[8], "8 0 +0.000000000e+00 +3.000000000e+21 +1.000000000e+00");
    EXPECT_EQ(tdat[9], "10 0 +0.000000000e+00 +4.000000000e+00 +1.000000000e+00");
    EXPECT_EQ(tdat[11], "12 0 +0.000000000e+00 +6.000000000e+00 +1.000000000e+00");
    EXPECT_EQ(tdat[12], "13 0 +0.000000000e+00 +1.000000000e+00 +1.000000000e+00");
    EXPECT_EQ(files.at("coco/mig1/data_f1/bbobexp_f1_DIM2_i1.rdat"), header);
}

}  // namespace
}  // namespace sodrava::compare
