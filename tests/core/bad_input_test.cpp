// Every error and refusal through the batch tool as a user runs it: exit code 1, the message as
// the last line on standard error, and the settings file untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/RunStart.h"
#include "support/BadInputs.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

const char* MethodArgument(Method method) { return TraitsOf(method).batchName; }

struct Executed {
    int code;
    std::string out;
    std::string err;
};

Executed RunTool(const BadInput& input, const std::filesystem::path& config,
                 const std::filesystem::path& nrfile, const TempDir& dir)
{
    // The separator comes from the user's locale, as in the desktop program.
    const std::string locale = input.separator == ',' ? "lt_LT.UTF-8" : "C.UTF-8";
    // Without a settings file the tool is given none and finds none at its usual place: the
    // defaults, as in the desktop program (a missing file named by --config is an error).
    const std::string settings = input.config == ConfigKind::None
                                     ? std::string()
                                     : " --config '" + config.string() + "'";
    // The tool's own texts stay those of C: only the numbers follow the locale here.
    const std::string command = "XDG_CONFIG_HOME='" + (dir / "xdg").string() +
                                "' LC_ALL= LC_NUMERIC=" + locale + " LANG=C.UTF-8 '" SODRAVA_BINARY_DIR
                                "/tools/sodrava-batch' --quiet --method " +
                                MethodArgument(input.method) + settings + " --nrfile '" +
                                nrfile.string() + "' >'" +
                                (dir / "out").string() + "' 2>'" + (dir / "err").string() +
                                "' </dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"),
            ReadFile(dir / "err")};
}

class BadInputThroughTheBatchTool : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputThroughTheBatchTool, EndsWithItsMessageAndKeepsTheSettings)
{
    const BadInput& input = GetParam();
    TempDir dir;
    const auto config = dir / "bkonfig.ini";
    const auto settings = PlaceSettings(input, config);
    const Executed run = RunTool(input, config, PlaceSequenceFile(input, dir.Path()), dir);

    const std::vector<std::string> err = Lines(run.err);
    if (input.config == ConfigKind::Folder) {
        // Named by --config, a folder is a file the tool cannot read.
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "error: cannot read " + config.string() + ": Is a directory\n");
        EXPECT_TRUE(std::filesystem::is_directory(config));
        return;
    }
    if (input.error) {
        EXPECT_EQ(run.code, 1) << run.err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.back(), "error: " + WithConfig(*input.error, config));
    } else {
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err.find("error:"), std::string::npos) << run.err;
    }
    if (input.warning) {
        EXPECT_EQ(std::count(err.begin(), err.end(), "warning: " + WithConfig(*input.warning, config)),
                  1)
            << run.err;
    } else {
        EXPECT_EQ(run.err.find("warning:"), std::string::npos) << run.err;
    }
    // The CSV is the window's picture of the run: its header once the method began.
    EXPECT_EQ(!run.out.empty(), input.began) << run.out;
    if (input.trials >= 0 && input.began) {
        EXPECT_EQ(ParseCsv(run.out).rows.size(), static_cast<std::size_t>(input.trials));
    }
    if (settings) {
        EXPECT_EQ(ReadFile(config), *settings);
    } else if (input.config == ConfigKind::Folder) {
        EXPECT_TRUE(std::filesystem::is_directory(config));
    } else {
        EXPECT_FALSE(std::filesystem::exists(config));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputThroughTheBatchTool, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// A hand-edited N of 2^31 - 1 once made the run start read and store that many bounds before the
// guard looked at it: minutes of reads and gigabytes of memory, or the process killed.
TEST(BadInputRegression, HugeVariableCountIsRefusedBeforeItsBoundsAreRead)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", Settings("N=2147483647\nXZ1=not read"));
    const ConfigFile config(dir / "bkonfig.ini", '.');
    SearchTrace trace;
    MainFields fields;
    ReadRunSettings(config, trace, fields);
    EXPECT_EQ(fields.N, 2147483647);
    EXPECT_TRUE(trace.Lower.empty());
    EXPECT_TRUE(trace.Upper.empty());
    for (const Method method : {Method::Mig1, Method::Exkor, Method::Bayes, Method::Lpmin})
        EXPECT_THROW(CheckRunSettings(method, trace, fields), SettingsError);
}

}  // namespace
}  // namespace sodrava::test
