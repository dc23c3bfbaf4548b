/*
 * Checks reading and writing of keys in INI files, byte for byte. Lookups go through
 * ReadProfileString, which takes a file and a default, or FindProfileValue, which searches text
 * already in memory; WriteProfileString changes one key on disk. Most tests build a file in a
 * temporary folder, act on it, and compare the whole contents, so an unrelated byte that moved is
 * noticed. Refused writes must surface as WriteError, and file steps that fail on purpose are put
 * in place for a limited scope to provoke them.
 */
#include "params/ProfileFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "language/Language.h"
#include "support/FailingFileSteps.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using test::FailingFileSteps;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A file another program wrote: byte-order mark, CRLF, Windows-1257 bytes, comments, other
// sections, odd spacing and letter case.
const std::string kForeign =
    "\xEF\xBB\xBF; nustatymai\r\n"
    "[Kita]\r\n"
    "IT=99\r\n"
    "Vardas=\xD0\xE0\xF0\xEB\xE6\r\n"  // "Šąšlž" in Windows-1257
    "\r\n"
    "[ parametrai ]\r\n"
    "; IT=7\r\n"
    "  it  =  50  \r\n"
    "N=3\r\n"
    "XZ1=\t\r\n"
    "Pastaba\r\n"
    "\r\n"
    "[Paskutine]\r\n"
    "A=1\r\n";

// The fallback is a word that no test file holds as a value, so a missing key can be told from one
// that is present but empty.
std::string Read(const std::filesystem::path& file, std::string_view key,
                 std::string_view def = "default")
{
    return ReadProfileString(file, "Parametrai", key, def);
}

TEST(ProfileFile, ReadsAForeignFileByTheRules)
{
    TempDir dir;
    const auto file = dir / "bkonfig.ini";
    WriteFile(file, kForeign);
    EXPECT_EQ(Read(file, "IT"), "50");  // case-blind names, blanks dropped, comment skipped
    EXPECT_EQ(Read(file, "n"), "3");
    EXPECT_EQ(Read(file, "XZ1"), "");  // empty differs from missing
    EXPECT_EQ(Read(file, "XV1"), "default");
    EXPECT_EQ(Read(file, "A"), "default");  // other sections are not looked at
    // A line without an equals sign is not a key, not even one with an empty value.
    EXPECT_EQ(Read(file, "Pastaba"), "default");
    // The bytes come back as they stand in the file, with no conversion from Windows-1257.
    EXPECT_EQ(ReadProfileString(file, "KITA", "vardas", ""), "\xD0\xE0\xF0\xEB\xE6");
    EXPECT_EQ(ReadProfileString(file, "Nera", "IT", "20"), "20");
}

TEST(ProfileFile, FirstOfDuplicatesAndAHeaderAfterTheMark)
{
    // The section name occurs twice, the second time in capitals, and the first header directly
    // follows the byte-order mark.
    const std::string contents =
        "\xEF\xBB\xBF[Parametrai]\nIT=1\nIT=2\n[Kita]\nLT=9\n[PARAMETRAI]\nIT=3\nLT=4\n";
    EXPECT_EQ(FindProfileValue(contents, "Parametrai", "IT"), "1");
    // The lookup ends with the first matching section, so LT=4 under the second header is not
    // found.
    EXPECT_EQ(FindProfileValue(contents, "Parametrai", "LT"), std::nullopt);
    // The new key joins the first section, ahead of [Kita]. Placed under the second header it
    // would never be read back, as the line above shows.
    EXPECT_EQ(*SetProfileValue(contents, "Parametrai", "LT", "5"),
              "\xEF\xBB\xBF[Parametrai]\nIT=1\nIT=2\nLT=5\n[Kita]\nLT=9\n[PARAMETRAI]\nIT=3\nLT=4\n");
}

TEST(ProfileFile, ValueIsCutAt2047Characters)
{
    TempDir dir;
    const auto file = dir / "bkonfig.ini";
    // Blanks around the value are dropped before the cut: the two spaces after the equals sign use
    // up none of the 2047 characters, and only the final 89 is lost.
    const std::string longValue = std::string(2047, '7') + "89";
    WriteFile(file, "[Parametrai]\nXZ1=  " + longValue + "  \nXV1=" + std::string(1 << 20, 'x') +
                        "\n");
    EXPECT_EQ(Read(file, "XZ1"), std::string(2047, '7'));
    EXPECT_EQ(Read(file, "XV1").size(), kMaxProfileValue);
    // The whole value stays in the file when another key is written.
    WriteProfileString(file, "Parametrai", "N", "4");
    // FindProfileValue does not cut, which is what lets it show that the file still holds all 2049
    // characters.
    EXPECT_EQ(FindProfileValue(ReadFile(file), "Parametrai", "XZ1"), longValue);
}

TEST(ProfileFile, WritingKeepsEveryOtherByteAndTheLineEndings)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        std::string expected;
    };
    // Everything up to the line of the live key, including the commented-out "; IT=7", which a
    // write must not mistake for it.
    const std::string head = kForeign.substr(0, kForeign.find("  it"));
    // The value alone is exchanged: spacing around it, the tab after XZ1= and the file's own
    // spelling of the key all stay, even when the caller asks for xz1. An added key goes after the
    // section's last filled line, before the blank line that sets off the next header.
    const Case cases[] = {
        {"replaced where it stands", "IT", "1500",
         head + "  it  =  1500  \r\nN=3\r\nXZ1=\t\r\nPastaba\r\n\r\n[Paskutine]\r\nA=1\r\n"},
        {"empty value filled", "xz1", "-0,5",
         head + "  it  =  50  \r\nN=3\r\nXZ1=\t-0,5\r\nPastaba\r\n\r\n[Paskutine]\r\nA=1\r\n"},
        {"value emptied", "N", "",
         head + "  it  =  50  \r\nN=\r\nXZ1=\t\r\nPastaba\r\n\r\n[Paskutine]\r\nA=1\r\n"},
        {"added at the end of its section", "XV1", "1",
         head +
             "  it  =  50  \r\nN=3\r\nXZ1=\t\r\nPastaba\r\nXV1=1\r\n\r\n[Paskutine]\r\nA=1\r\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "bkonfig.ini";
        WriteFile(file, kForeign);
        WriteProfileString(file, "Parametrai", c.key, c.value);
        EXPECT_EQ(ReadFile(file), c.expected) << c.name;
        // Reads back through the same key spelling the write was given.
        EXPECT_EQ(Read(file, c.key), c.value) << c.name;
    }
}

TEST(ProfileFile, MissingSectionOrFileIsAdded)
{
    // The new lines take the file's own line ending, and a plain \n where there is none to copy. A
    // last line without a break gets one first; otherwise "A=1" and the new header would run
    // together.
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"no file", "", "[Parametrai]\nIT=20\n"},
        {"only a byte-order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[Parametrai]\nIT=20\n"},
        {"other section, CRLF", "[Kita]\r\nA=1\r\n", "[Kita]\r\nA=1\r\n[Parametrai]\r\nIT=20\r\n"},
        {"last line without a break", "[Kita]\nA=1", "[Kita]\nA=1\n[Parametrai]\nIT=20\n"},
        {"section is the last line", "[Parametrai]", "[Parametrai]\nIT=20\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir / "bkonfig.ini";
        // An empty text stands for no file at all, so the write has to create it.
        if (!c.before.empty())
            WriteFile(file, c.before);
        WriteProfileString(file, "Parametrai", "IT", "20");
        EXPECT_EQ(ReadFile(file), c.after) << c.name;
    }
}

TEST(ProfileFile, WriteKeepsTheModeAndALink)
{
    TempDir dir;
    const auto file = dir / "real.ini";
    const auto link = dir / "bkonfig.ini";
    WriteFile(file, "[Parametrai]\nIT=1\n");
    // Group write would not survive the umask if the temporary file's mode were left to it.
    const mode_t umask = ::umask(022);
    std::filesystem::permissions(file, std::filesystem::perms(0664));
    std::filesystem::create_symlink(file, link);
    // The write goes through the link and has to reach its target; renaming a new file over the
    // link's own name would turn the link into a plain file.
    WriteProfileString(link, "Parametrai", "IT", "2");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(file), "[Parametrai]\nIT=2\n");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0664));
    ::umask(umask);
}

TEST(ProfileFile, NeverCrashesOnOddFiles)
{
    TempDir dir;
    // A folder stands where the file should be: reading falls back to the default, writing is
    // refused and the folder remains.
    const auto folder = dir / "bkonfig.ini";
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Read(folder, "IT", "20"), "20");
    EXPECT_THROW(WriteProfileString(folder, "Parametrai", "IT", "5"), WriteError);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const auto empty = dir / "empty.ini";
    WriteFile(empty, "");
    EXPECT_EQ(Read(empty, "IT", "20"), "20");

    const auto pipe = dir / "pipe.ini";
    // Opening a FIFO for reading normally blocks until a writer appears, so it matters that both
    // calls below return at all.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(Read(pipe, "IT", "20"), "20");
    EXPECT_THROW(WriteProfileString(pipe, "Parametrai", "IT", "5"), WriteError);

    const auto junk = dir / "junk.ini";
    // Holds an unclosed header, an equals sign with no key, an empty section name and a NUL byte.
    // Only the last header is well formed, so its IT=5 is the one found. The length is passed by
    // hand because a string built from the bare pointer would end at the NUL.
    constexpr char kJunk[] = "[Parametrai\n=\n[]\n]IT=4\n\0IT=3\r\r\n[Parametrai]\nIT=5";
    WriteFile(junk, std::string(kJunk, sizeof kJunk - 1));
    EXPECT_EQ(Read(junk, "IT"), "5");
}

// The refusal names the file and, where the system gave one, the reason.
void ExpectRefused(const std::filesystem::path& file, std::string_view value = "5",
                   std::string_view reason = "")
{
    // Only WriteError is caught; another exception type escapes and fails the calling test.
    try {
        WriteProfileString(file, "Parametrai", "IT", value);
        ADD_FAILURE() << "the write was not refused";
    } catch (const WriteError& error) {
        // With no reason the message must end right after the file name, without a colon.
        EXPECT_EQ(error.what(), "Unable to write to " + file.string() +
                                    (reason.empty() ? "" : ": " + std::string(reason)));
    }
}

TEST(ProfileFile, RefusedWriteLeavesTheOldFileIntact)
{
    using Step = FailingFileSteps::Step;
    // Breaks one step at a time, both over an existing file and where there was none: six runs,
    // each in its own folder.
    for (const auto step : {Step::Write, Step::Flush, Step::Rename}) {
        for (const bool exists : {true, false}) {
            TempDir dir;
            const auto file = dir / "bkonfig.ini";
            if (exists)
                WriteFile(file, kForeign);
            const FailingFileSteps failing(step);
            // Declared after failing, so it is destroyed first at the end of the pass and the
            // failing steps are no longer in use when their object goes.
            const ScopedFileSteps scope(failing);
            ExpectRefused(file);
            if (exists) {
                EXPECT_EQ(ReadFile(file), kForeign);
            }
            // No temporary file stays behind, and no file appears when there was none.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}),
                      exists ? 1 : 0)
                << int(step);
        }
    }
    // Once the steps are restored, saving works again.
    TempDir dir;
    WriteProfileString(dir / "bkonfig.ini", "Parametrai", "IT", "5");
    EXPECT_EQ(ReadFile(dir / "bkonfig.ini"), "[Parametrai]\nIT=5\n");
}

TEST(ProfileFile, RefusedWithoutAFolderOrForALineBreak)
{
    TempDir dir;
    WriteFile(dir / "plain", "x");
    // The parent here is a regular file, while the one below does not exist; the system gives a
    // different reason for each.
    ExpectRefused(dir / "plain" / "bkonfig.ini", "5", "Not a directory");
    ExpectRefused(dir / "missing" / "bkonfig.ini", "5", "No such file or directory");
    EXPECT_EQ(ReadFile(dir / "plain"), "x");

    // A line break would smuggle a line into the file.
    const auto file = dir / "bkonfig.ini";
    WriteFile(file, kForeign);
    // Accepted, this value would add a second key N=1000. A lone \n has to be refused as well as
    // \r\n.
    ExpectRefused(file, "1\r\nN=1000", "a value with a line break");
    ExpectRefused(file, "1\nN=1000", "a value with a line break");
    EXPECT_EQ(ReadFile(file), kForeign);

    // Under lt the refusal and its reason are Lithuanian.
    UseLanguage("lt_LT");
    // ExpectRefused compares with the English wording, so the Lithuanian message needs its own
    // check.
    try {
        WriteProfileString(file, "Parametrai", "IT", "1\nN=1000");
        ADD_FAILURE() << "the write was not refused";
    } catch (const WriteError& error) {
        EXPECT_EQ(error.what(), "Nepavyko įrašyti į " + file.string() + ": reikšmė su eilutės lūžiu");
    }
    // The failure macros above do not leave the test, so this runs after a failed check too and
    // the language does not leak into tests that compare English text.
    UseLanguage("");
}

}  // namespace
}  // namespace sodrava
