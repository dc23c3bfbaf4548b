// The P-algorithm and the reference methods in the comparison: the same results with 1 worker
// or 15, and the groups that name them.
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare/CompareTool.h"
#include "support/BatchSupport.h"
#include "support/CompareSupport.h"
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;
using test::ToolResult;



// Arguments for one comparison run. Functions, runs and budget are fixed, so two calls differ only
// in methods, jobs and output folder. Each method gives 3 functions x 3 runs = 9 rows in runs.csv,
// and the row counts below rest on that.
std::vector<std::string> Reference(const TempDir& dir, const std::string& output,
                                   const std::string& methods, const std::string& jobs)
{
    return {"--methods", methods, "--functions", "branin,hartmann3,shekel5", "--runs", "3",
            "--budget", "150", "--jobs", jobs, "--quiet", "--output", (dir / output).string()};
}

TEST(CompareReferenceMethods, OneWorkerAndFifteenGiveByteIdenticalFolders)
{
    TempDir dir;
    const ToolResult one = test::RunCompare(dir, Reference(dir, "one", "reference", "1"));
    // A failed run ends the test here, before its folder is read.
    ASSERT_EQ(one.code, 0) << one.err;
    const ToolResult many = test::RunCompare(dir, Reference(dir, "many", "reference", "15"));
    ASSERT_EQ(many.code, 0) << many.err;
    const auto files = test::FilesIn(dir / "one");
    // Compares the file names as well as their contents, so a file present in only one folder
    // fails too.
    EXPECT_EQ(files, test::FilesIn(dir / "many"));
    // 10 methods x 3 functions x 3 runs.
    EXPECT_EQ(test::Lines(files.at("runs.csv")).size(), 1u + 90u);
    // The newline before the name and the comma after it pin the whole first field: "bayes-p"
    // cannot be satisfied by a "bayes-pl" row.
    for (const char* method : {"bayes-p", "bayes-pl", "nlopt-crs2", "pagmo-pso"})
        EXPECT_NE(files.at("runs.csv").find(std::string("\n") + method + ",hartmann3,3,2,"),
                  std::string::npos)
            << method;
}

TEST(CompareReferenceMethods, TheGroupsStandForTheirMethodsInTableOrder)
{
    TempDir dir;
    const ToolResult all = test::RunCompare(dir, Reference(dir, "all", "all", "4"));
    ASSERT_EQ(all.code, 0) << all.err;
    const ToolResult both = test::RunCompare(dir, Reference(dir, "both", "system,reference", "4"));
    ASSERT_EQ(both.code, 0) << both.err;
    const auto files = test::FilesIn(dir / "all");
    // Equal text means equal row order too, not just the same set of rows.
    EXPECT_EQ(files.at("runs.csv"), test::FilesIn(dir / "both").at("runs.csv"));
    // The header plus 14 x 9 = 126 rows; 10 of the 14 methods are the reference group's.
    EXPECT_EQ(test::Lines(files.at("runs.csv")).size(), 1u + 14u * 9u);
}

}  // namespace
}  // namespace sodrava::compare
