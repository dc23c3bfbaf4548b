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
#include "support/TestSupport.h"

namespace sodrava::compare {
namespace {

using test::TempDir;

struct ToolResult {
    int code = 0;
    std::string out;
    std::string err;
};

ToolResult Compare(const TempDir& dir, std::vector<std::string> arguments)
{
    CompareEnvironment environment;
    environment.config = dir / "bkonfig.ini";
    environment.nrfile = test::GoldenFile("nrfile.txt");
    environment.cores = 3;
    std::ostringstream out, err;
    const int code = RunCompareTool(arguments, environment, out, err);
    return {code, out.str(), err.str()};
}

std::map<std::string, std::string> Folder(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                test::ReadFile(entry.path());
    return files;
}

std::vector<std::string> Reference(const TempDir& dir, const std::string& output,
                                   const std::string& methods, const std::string& jobs)
{
    return {"--methods", methods, "--functions", "branin,hartmann3,shekel5", "--runs", "3",
            "--budget", "150", "--jobs", jobs, "--quiet", "--output", (dir / output).string()};
}

TEST(CompareReferenceMethods, OneWorkerAndFifteenGiveByteIdenticalFolders)
{
    TempDir dir;
    const ToolResult one = Compare(dir, Reference(dir, "one", "reference", "1"));
    ASSERT_EQ(one.code, 0) << one.err;
    const ToolResult many = Compare(dir, Reference(dir, "many", "reference", "15"));
    ASSERT_EQ(many.code, 0) << many.err;
    const auto files = Folder(dir / "one");
    EXPECT_EQ(files, Folder(dir / "many"));
    // 9 methods x 3 functions x 3 runs.
    EXPECT_EQ(test::Lines(files.at("runs.csv")).size(), 1u + 81u);
    for (const char* method : {"bayes-p", "nlopt-crs2", "pagmo-pso"})
        EXPECT_NE(files.at("runs.csv").find(std::string("\n") + method + ",hartmann3,3,2,"),
                  std::string::npos)
            << method;
}

TEST(CompareReferenceMethods, TheGroupsStandForTheirMethodsInTableOrder)
{
    TempDir dir;
    const ToolResult all = Compare(dir, Reference(dir, "all", "all", "4"));
    ASSERT_EQ(all.code, 0) << all.err;
    const ToolResult both = Compare(dir, Reference(dir, "both", "system,reference", "4"));
    ASSERT_EQ(both.code, 0) << both.err;
    const auto files = Folder(dir / "all");
    EXPECT_EQ(files.at("runs.csv"), Folder(dir / "both").at("runs.csv"));
    EXPECT_EQ(test::Lines(files.at("runs.csv")).size(), 1u + 13u * 9u);
}

}  // namespace
}  // namespace sodrava::compare
