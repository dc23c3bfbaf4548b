// The tools speak the language their environment asks for, read as a user's shell sets it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Runs the batch tool as a child process under a chosen locale environment and compares its exit
// code and standard error with the expected texts. Each test provokes a failure, through the
// settings file or the arguments, and walks a table of environments. RunBatch turns each row into
// one shell command and hands back both results as a Said. The tests share no state: each makes
// its own temporary folder for the settings and the captured errors.
struct Said {
    int code;
    std::string err;
};

// The four locale variables are unset first, so that a row sees only what it assigns and not the
// locale of whoever runs the tests; XDG_CONFIG_HOME points into the temporary folder for the same
// reason. Both strings are pasted into the command unescaped, so callers must quote paths and
// formulas themselves. Each run overwrites the err file of the one before.
Said RunBatch(const std::string& environment, const std::string& arguments, const TempDir& dir)
{
    const std::string command = "env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + environment +
                                " XDG_CONFIG_HOME='" + (dir / "xdg").string() + "' '" +
                                SODRAVA_BINARY_DIR "/tools/sodrava-batch' --quiet " + arguments +
                                " >/dev/null 2>'" + (dir / "err").string() + "' </dev/null";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code; -1 marks a shell that did not exit
    // normally, which no row expects.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "err")};
}

TEST(ToolLanguageTest, RunErrorsAndTheToolsOwnTextsFollowTheLocale)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=0\nLT=0\nN=3\n");
    const std::string arguments = "--method lpmin --config '" + (dir / "bkonfig.ini").string() + "'";
    const std::string refusal =
        "Netinkamas iteracijų skaičius IT = 0: metodui LPmin leidžiama nuo 3 iki 15000.\n";
    const std::string lithuanian = "klaida: " + refusal;
    // Without a usable locale the prefix is English while the refusal itself stays Lithuanian.
    const std::string mixed = "error: " + refusal;
    const std::string english =
        "error: Invalid number of iterations IT = 0: method LPmin allows 3 to 15000.\n";
    const struct {
        const char* environment;
        const std::string& said;
    } cases[] = {
        {"", mixed},
        {"LANG=C.UTF-8 LANGUAGE=en", mixed},  // LANGUAGE counts only with a locale
        {"LANG=POSIX", mixed},
        {"LANG=lt_LT.UTF-8", lithuanian},
        {"LANG=en_US.UTF-8 LC_MESSAGES=lt_LT.UTF-8", lithuanian},
        {"LANG=en_US.UTF-8", english},
        {"LC_ALL=de_DE.UTF-8", english},  // no translation of its own
        {"LANG=de_DE.UTF-8 LANGUAGE=fr:lt", lithuanian},
    };
    for (const auto& c : cases) {
        const Said said = RunBatch(c.environment, arguments, dir);
        EXPECT_EQ(said.code, 1) << c.environment;
        EXPECT_EQ(said.err, c.said) << c.environment;
    }
}

// The system's reason after the colon speaks as the tool's own text before it.
TEST(ToolLanguageTest, TheSystemsReasonFollowsTheLocale)
{
    TempDir dir;
    // The folder "none" is never created, so opening the file fails with ENOENT.
    const std::string missing = (dir / "none" / "bkonfig.ini").string();
    const std::string english =
        "error: cannot read " + missing + ": " + std::strerror(ENOENT) + "\n";
    const struct {
        const char* environment;
        std::string said;
    } cases[] = {
        {"", english},
        {"LANG=en_US.UTF-8", english},
        {"LANG=lt_LT.UTF-8",
         "klaida: nepavyko perskaityti " + missing + ": Nėra tokio failo ar aplanko\n"},
    };
    for (const auto& c : cases) {
        const Said said = RunBatch(c.environment, "--method lpmin --config '" + missing + "'", dir);
        EXPECT_EQ(said.code, 1) << c.environment;
        EXPECT_EQ(said.err, c.said) << c.environment;
    }
}

// A name or an answer quoted in a message takes the quotation marks of the message's language.
TEST(ToolLanguageTest, QuotedNamesTakeTheLanguagesQuotationMarks)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=3\nLT=1\nN=2\n");
    // The trailing space matters, as each row's arguments are appended directly. Their own single
    // quotes keep 'read l; echo abc' one argument; unquoted, the shell would end the command at
    // the semicolon.
    const std::string config = "--method mig1 --config '" + (dir / "bkonfig.ini").string() + "' ";
    const struct {
        const char* environment;
        std::string arguments;
        std::string said;
    } cases[] = {
        {"LANG=en_US.UTF-8", "--formula 'foo(x1)'", "unknown function “foo” (known:"},
        {"LANG=en_US.UTF-8", "--program 'read l; echo abc'", "the answer “abc” is not one number"},
        {"", "--formula 'foo(x1)'", "nežinoma funkcija „foo“ (galimos:"},
        {"LANG=lt_LT.UTF-8", "--program 'read l; echo abc'", "atsakymas „abc“ nėra vienas skaičius"},
    };
    for (const auto& c : cases) {
        const Said said = RunBatch(c.environment, config + c.arguments, dir);
        EXPECT_EQ(said.code, 1) << c.environment << ' ' << c.arguments;
        // Only a fragment is searched for, since the message has more text around it.
        EXPECT_NE(said.err.find(c.said), std::string::npos) << c.environment << ": " << said.err;
    }
}

}  // namespace
}  // namespace sodrava::test
