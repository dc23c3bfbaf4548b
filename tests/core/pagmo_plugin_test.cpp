#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "methods/PagmoPlugin.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

// pagmo is opened by its first run from beside the program: without the plugin a pagmo run ends
// with an error that names the file, while the other methods run as before.
TEST(PagmoPlugin, IsOpenedFromBesideTheProgramAndNamedWhenMissing)
{
    const test::TempDir dir;
    const fs::path built = fs::path(SODRAVA_BINARY_DIR) / "tools";
    for (const char* file : {"sodrava-batch", "nrfile.txt"})
        fs::copy_file(built / file, dir / file);
    test::WriteFile(dir / "run.ini", "[Parametrai]\nIT=30\nLT=5\nN=3\n");
    const auto run = [&](const char* method) {
        return std::system(("cd \"" + dir.Path().string() + "\" && ./sodrava-batch --quiet --method " +
                            method + " --config run.ini > out.csv 2> err.txt")
                               .c_str());
    };
    EXPECT_NE(run("pagmo-de"), 0);
    const std::string missing = (dir / kPagmoPluginFile).string();
    EXPECT_NE(test::ReadFile(dir / "err.txt").find("pagmo klaida: nepavyko įkelti " + missing),
              std::string::npos)
        << test::ReadFile(dir / "err.txt");
    EXPECT_EQ(run("nlopt-crs2"), 0) << test::ReadFile(dir / "err.txt");

    fs::copy_file(built / kPagmoPluginFile, dir / kPagmoPluginFile);
    ASSERT_EQ(run("pagmo-de"), 0) << test::ReadFile(dir / "err.txt");
    EXPECT_EQ(test::Lines(test::ReadFile(dir / "out.csv")).size(), 31u);
}

}  // namespace
}  // namespace sodrava
