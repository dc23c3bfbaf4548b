/*
 * Installs the build tree under a temporary prefix, checks which files and links arrive there,
 * then runs the installed batch tool and the built one with the same arguments and compares their
 * output byte for byte. The steps build on each other, so a failed install or a missing link ends
 * the test at once, while a single missing file is reported and the checks go on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

// The tests compare the result with 0, which on POSIX means that the shell ran and the command
// succeeded.
int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(Install, PutsTheProgramsTogetherLinksThemAndRunsTheBatchToolFromBin)
{
    const test::TempDir prefix;
    ASSERT_EQ(Shell("\"" SODRAVA_CMAKE "\" --install \"" SODRAVA_BINARY_DIR "\" --prefix \"" +
                    prefix.Path().string() + "\" > /dev/null"),
              0);

    const fs::path lib = prefix / "lib" / "sodrava";
    for (const char* file : {"sodrava", "sodrava-batch", "nrfile.txt", "libsodrava-pagmo.so"})
        EXPECT_TRUE(fs::is_regular_file(lib / file)) << file;
    for (const char* program : {"sodrava", "sodrava-batch"}) {
        const fs::path link = prefix / "bin" / program;
        ASSERT_TRUE(fs::is_symlink(link)) << program;
        // Both sides are made canonical, so a relative or an absolute link passes as long as it
        // ends at the same file.
        EXPECT_EQ(fs::canonical(link), fs::canonical(lib / program));
    }
    EXPECT_FALSE(fs::exists(prefix / "bin" / "nrfile.txt"));
    const fs::path desktop = prefix / "share" / "applications" / "sodrava.desktop";
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" /
                                    "sodrava.svg"));
    EXPECT_EQ(Shell("desktop-file-validate \"" + desktop.string() + "\" > /dev/null"), 0);

    // From another folder, through the link: the sequence data is found beside the real program,
    // so the run equals one of the built tool.
    // A pagmo run opens the plugin installed beside it.
    const test::TempDir work;
    // IT 20: Mig1 makes IT + 1 trials, a library method IT.
    for (const auto& [method, rows] : {std::pair{"mig1", 22u}, std::pair{"pagmo-de", 21u}}) {
        SCOPED_TRACE(method);
        const std::string arguments = std::string(" --method ") + method + " --quiet --config \"" +
                                      test::GoldenFile("mig1-default.ini").string() + "\"";
        // The output name is relative on purpose: after the cd it lands in the work folder, which
        // shows the tool really ran from there.
        ASSERT_EQ(Shell("cd \"" + work.Path().string() + "\" && \"" +
                        (prefix / "bin" / "sodrava-batch").string() + "\"" + arguments +
                        " > installed.csv 2> /dev/null"),
                  0);
        ASSERT_EQ(Shell("\"" SODRAVA_BINARY_DIR "/tools/sodrava-batch\"" + arguments + " > \"" +
                        (work / "built.csv").string() + "\" 2> /dev/null"),
                  0);
        const std::string installed = test::ReadFile(work / "installed.csv");
        EXPECT_EQ(test::Lines(installed).size(), rows);
        EXPECT_EQ(installed, test::ReadFile(work / "built.csv"));
    }
}

}  // namespace
}  // namespace sodrava
