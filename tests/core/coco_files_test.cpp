// The runs on BBOB functions in COCO's own data format, as its bbob logger writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>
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

// The files read back as COCO's post-processing and IOHanalyzer read them: the index file in
// blocks of three lines (IOHanalyzer skips no blank line), the header as key = value pairs
// split at ", ", the data line as a relative data file then instance:evaluations|gap of each
// run; a data file split into runs at its "%" lines, a run only where lines follow.
struct IndexRun {
    int instance;
    long evaluations;
    std::string gap;
};

struct IndexBlock {
    std::map<std::string, std::string> header;
    std::string comment;
    std::string dataFile;
    std::vector<IndexRun> runs;
};

std::vector<std::string> SplitAt(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::vector<IndexBlock> ReadIndex(const std::string& text)
{
    const std::vector<std::string> lines = test::Lines(text);
    EXPECT_EQ(lines.size() % 3, 0u);
    std::vector<IndexBlock> blocks;
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
        IndexBlock block;
        for (const std::string& pair : SplitAt(lines[i], ", ")) {
            const std::size_t equals = pair.find(" = ");
            std::string value = pair.substr(equals + 3);
            if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            block.header[pair.substr(0, equals)] = value;
        }
        block.comment = lines[i + 1];
        const std::vector<std::string> parts = SplitAt(lines[i + 2], ", ");
        block.dataFile = parts.front();
        for (std::size_t k = 1; k < parts.size(); ++k) {
            const std::size_t colon = parts[k].find(':'), bar = parts[k].find('|');
            block.runs.push_back({std::stoi(parts[k].substr(0, colon)),
                                  std::stol(parts[k].substr(colon + 1, bar - colon - 1)),
                                  parts[k].substr(bar + 1)});
        }
        blocks.push_back(block);
    }
    return blocks;
}

using DataRun = std::vector<std::vector<double>>;

std::vector<DataRun> ReadRuns(const std::string& text)
{
    std::vector<DataRun> runs;
    DataRun run;
    for (const std::string& line : test::Lines(text)) {
        if (line.rfind('%', 0) == 0) {
            if (!run.empty())
                runs.push_back(run);
            run.clear();
            continue;
        }
        std::istringstream in(line);
        std::vector<double> row;
        for (std::string field; in >> field;)
            row.push_back(std::stod(field));
        run.push_back(row);
    }
    if (!run.empty())
        runs.push_back(run);
    return runs;
}

std::size_t HeaderLines(const std::string& text)
{
    std::size_t count = 0;
    for (const std::string& line : test::Lines(text))
        count += line.rfind('%', 0) == 0 ? 1 : 0;
    return count;
}

TEST(CocoFiles, ReadersFindEveryRunWithItsEvaluationsAndFinalGap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Instance 1 twice in 2-D, a run whose first value is not a number, and a run that ends
    // between two of the .tdat's evaluation counts.
    const auto files = Files({Record("bbob-f3", 1, 2, {9, 7, 7.5, 3, 2.2, 2.1}),
                              Record("bbob-f3", 2, 2, {nan, 40, 30, 31}),
                              Record("bbob-f3", 1, 2, {5, 6, 1.5, 1.2, 1.05, 1.01, 1, 1, 1}),
                              Record("bbob-f3", 2, 5, {100, 50, 20, 10, 2.5, 2.4, 2.3, 2.2}),
                              Record("branin", 0, 2, {1})});
    const std::string folder = "coco/mig1/";
    const std::vector<IndexBlock> blocks = ReadIndex(files.at(folder + "bbobexp_f3_i1.info"));
    ASSERT_EQ(blocks.size(), 2u);
    const std::vector<std::vector<int>> instances = {{1, 2, 1}, {2}};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const IndexBlock& block = blocks[b];
        const std::string dim = b == 0 ? "2" : "5";
        SCOPED_TRACE("DIM " + dim);
        EXPECT_EQ(block.header.at("funcId"), "3");
        EXPECT_EQ(block.header.at("DIM"), dim);
        EXPECT_EQ(std::stod(block.header.at("Precision")), 1e-8);
        EXPECT_EQ(block.header.at("algId"), "mig1");
        EXPECT_EQ(block.header.at("suite"), "bbob");
        EXPECT_EQ(block.header.at("data_format"), "bbob-new2");
        EXPECT_EQ(block.comment.front(), '%');
        // Relative to the index file's folder, with the reader's extensions beside it.
        ASSERT_EQ(block.dataFile, "data_f3/bbobexp_f3_DIM" + dim + "_i1.dat");
        const std::string base = folder + block.dataFile.substr(0, block.dataFile.size() - 4);
        const std::vector<DataRun> dat = ReadRuns(files.at(base + ".dat"));
        const std::vector<DataRun> tdat = ReadRuns(files.at(base + ".tdat"));
        std::vector<int> listed;
        for (const IndexRun& run : block.runs)
            listed.push_back(run.instance);
        EXPECT_EQ(listed, instances[b]);
        ASSERT_EQ(dat.size(), block.runs.size());
        ASSERT_EQ(tdat.size(), block.runs.size());
        EXPECT_EQ(HeaderLines(files.at(base + ".rdat")), block.runs.size());
        for (std::size_t r = 0; r < block.runs.size(); ++r) {
            SCOPED_TRACE("run " + std::to_string(r));
            // The post-processing asserts that every run's first line is evaluation 1.
            EXPECT_EQ(dat[r].front()[0], 1.0);
            for (const DataRun* lines : {&dat[r], &tdat[r]})
                for (std::size_t k = 1; k < lines->size(); ++k) {
                    EXPECT_EQ((*lines)[k].size(), 5u);
                    EXPECT_GT((*lines)[k][0], (*lines)[k - 1][0]);
                    EXPECT_LE((*lines)[k][2], (*lines)[k - 1][2]);
                }
            // The reader warns unless the index file's evaluations are the data's last.
            EXPECT_EQ(std::max(dat[r].back()[0], tdat[r].back()[0]),
                      double(block.runs[r].evaluations));
            EXPECT_EQ(tdat[r].back()[0], double(block.runs[r].evaluations));
            char gap[32];
            std::snprintf(gap, sizeof gap, "%.1e", tdat[r].back()[2]);
            EXPECT_EQ(block.runs[r].gap, gap);
            EXPECT_TRUE(std::isfinite(std::stod(block.runs[r].gap)));
        }
    }
}

}  // namespace
}  // namespace sodrava::compare
