// The built sodrava-compare on several processes: three shards run by GNU parallel, merged, give
// the folder of a single process byte for byte.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

const std::string kTool = SODRAVA_BINARY_DIR "/tools/sodrava-compare";


TEST(CompareShards, GnuParallelShardsMergeIntoTheSingleProcessFolder)
{
    TempDir dir;
    // No settings file of the user's is read: the catalogue functions need none.
    const std::string environment = "cd '" + dir.Path().string() + "' && XDG_CONFIG_HOME='" +
                                    dir.Path().string() + "' ";
    const std::string common = " --functions branin,hartmann3,ackley --dims 2,3 --runs 4"
                               " --budget 80 --lt 5 --quiet";
    ASSERT_EQ(std::system((environment + "'" + kTool + "'" + common + " --output whole").c_str()),
              0);
    ASSERT_EQ(std::system((environment + "parallel --will-cite --jobs 3 '" + kTool + "'" + common +
                           " --shard {}/3 --output shard{} ::: 1 2 3")
                              .c_str()),
              0);
    ASSERT_EQ(std::system((environment + "'" + kTool +
                           "' --merge shard1 shard2 shard3 --output merged --quiet > table.txt")
                              .c_str()),
              0);
    const auto whole = FilesIn(dir / "whole");
    EXPECT_EQ(FilesIn(dir / "merged"), whole);
    EXPECT_EQ(whole.count("trials.csv"), 1u);
    EXPECT_NE(ReadFile(dir / "table.txt").find("ackley"), std::string::npos);
}

TEST(CompareShards, InterruptCancelsAndWritesWhatFinished)
{
    TempDir dir;
    const std::string environment = "cd '" + dir.Path().string() + "' && XDG_CONFIG_HOME='" +
                                    dir.Path().string() + "' ";
    // Far longer than the second it is given; Ctrl+C (to the tool alone: timeout would signal its
    // whole group a second time) then ends it with what finished written.
    const int status = std::system((environment + "timeout --foreground --preserve-status -s INT 1 '" + kTool +
                                    "' --budget 14990 --runs 50 --jobs 2 --quiet --output out "
                                    "> table.txt 2> err.txt")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << ReadFile(dir / "err.txt");
    const std::size_t rows = Lines(ReadFile(dir / "out" / "runs.csv")).size();
    EXPECT_GE(rows, 1u);
    EXPECT_LT(rows, 1u + 1800u);
    EXPECT_NE(ReadFile(dir / "err.txt").find("nutraukta; įrašyti " + std::to_string(rows - 1) +
                                              " iš 1800 darbų"),
              std::string::npos)
        << ReadFile(dir / "err.txt");
}

}  // namespace
}  // namespace sodrava::test
