// "bkonfig.ini" as two writers and a careful user meet it: one locked, atomic save of all keys;
// what the user set on the file (mode, owner, link, read-only) kept; stale temporaries removed;
// special and oversized files refused unread; control characters shown escaped.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "params/ConfigFile.h"
#include "params/ProfileFile.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

namespace fs = std::filesystem;


// Saves and reads settings files in temporary folders, then compares the bytes, the names left in
// the folder and the error texts with what is expected. Most saves go through a ConfigFile, which
// loads the file when constructed and writes through WriteKeys, WriteText or WriteInteger; one
// test calls WriteProfileValues directly. The folder listing matters as much as the contents,
// since a save uses a lock and a temporary next to the file and has to clear both away. The tests
// need a POSIX system: they fork, create pipes and links, and set modes, owners and times.
struct stat Status(const fs::path& file)
{
    // The word struct is required, because the function stat hides the type of the same name. The
    // braces zero the record, so a failed call returns zeros after its failure is noted; an ASSERT
    // cannot be used in a function that returns a value.
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info;
}

// Turns the outcome of a save into text, so one comparison covers both the refusal and its
// wording; a save that went through shows up as "saved".
std::string WriteMessage(ConfigFile& config, const std::vector<ProfileKey>& keys)
{
    try {
        config.WriteKeys(keys);
    } catch (const Error& error) {
        return error.what();
    }
    return "saved";
}

TEST(SettingsSave, WritesEveryKeyInOneReplacementKeepingOtherLines)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    WriteFile(file, "; mano\r\n[Kita]\r\nIT=1\r\n[Parametrai]\r\nit = 7 \r\nPastaba=x\r\n");
    ConfigFile config(file, '.');
    // Keys match without regard to case, and the last of a repeated key wins: IT goes 20, then 21,
    // into the existing "it" line, whose spelling and blanks stay. "n" and "N" become one new
    // line, with the first spelling and the last value, n=3. New keys follow at the end of
    // [Parametrai] in the order given, with the file's CRLF; the IT of [Kita] is untouched.
    config.WriteKeys({{"IT", "20"}, {"LT", "5"}, {"n", "2"}, {"XZ1", "0"}, {"IT", "21"}, {"N", "3"}});
    EXPECT_EQ(ReadFile(file), "; mano\r\n[Kita]\r\nIT=1\r\n[Parametrai]\r\nit = 21 \r\nPastaba=x\r\n"
                              "LT=5\r\nn=3\r\nXZ1=0\r\n");
    EXPECT_EQ(config.ReadInteger("LT", 0), 5) << "the writer reads what it wrote";
    // The same keys one by one give the same file.
    const std::string whole = ReadFile(file);
    // Back to the starting contents, so the six single saves begin where the joint one did.
    WriteFile(file, "; mano\r\n[Kita]\r\nIT=1\r\n[Parametrai]\r\nit = 7 \r\nPastaba=x\r\n");
    for (const auto& [key, value] : std::vector<ProfileKey>{
             {"IT", "20"}, {"LT", "5"}, {"n", "2"}, {"XZ1", "0"}, {"IT", "21"}, {"N", "3"}})
        config.WriteText(key, value);
    EXPECT_EQ(ReadFile(file), whole);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"bkonfig.ini"}) << "no lock file left";
}

TEST(SettingsSave, ALineBreakInAValueNamesItsKeyAndWritesNothing)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    WriteFile(file, "[Parametrai]\nXZ7=0\r5\n");
    ConfigFile config(file, '.');
    // The lines of this file end in a line feed, so the lone carriage return is read as part of
    // the value. Reading accepts what writing must refuse.
    const std::string loaded = config.ReadText("XZ7", "");
    ASSERT_EQ(loaded, "0\r5");
    // IT stands first and is valid, yet must not reach the file: the refusal of XZ7 applies to the
    // whole list.
    EXPECT_EQ(WriteMessage(config, {{"IT", "20"}, {"XZ7", loaded}}),
              "XZ7: reikšmės su eilutės lūžiu įrašyti negalima ('0\\r5')");
    EXPECT_EQ(ReadFile(file), "[Parametrai]\nXZ7=0\r5\n");
}

// Each key was an unlocked read, change and replace: two saves at once lost keys.
TEST(SettingsSave, TwoProcessesSavingInALoopEachLandWhole)
{
    // The two writers are processes, not threads, so they share nothing but the folder, and only a
    // lock that works between processes can keep their saves apart.
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    constexpr int kSaves = 150;
    std::vector<pid_t> writers;
    for (const char* name : {"A", "B"}) {
        const pid_t pid = fork();
        // The child has to end in _exit: returning would run the rest of the test, the folder's
        // destructor and the test framework's shutdown a second time. Its exit status is the one
        // way its failures reach the parent.
        if (pid == 0) {
            int failures = 0;
            for (int k = 0; k < kSaves; ++k) {
                // Loaded afresh for each save, while the other writer may replace the file at any
                // moment.
                ConfigFile config(file, '.');
                // Keys both write, then one only this writer has.
                std::vector<ProfileKey> keys{{"IT", name}, {"LT", name}, {"N", name}};
                // Gives A0 to A149 and B0 to B149, 300 keys that must all survive: one missing
                // means a save was built on contents read before the other writer's replacement.
                keys.push_back({std::string(name) + std::to_string(k), "1"});
                try {
                    config.WriteKeys(keys);
                } catch (const Error&) {
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        writers.push_back(pid);
    }
    for (const pid_t pid : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save was refused";
    }
    // Opened after both children have been waited for, so it sees the final file. "lost" is
    // returned for a missing key and cannot be mistaken for the stored "1".
    const ConfigFile config(file, '.');
    for (const char* name : {"A", "B"})
        for (int k = 0; k < kSaves; ++k)
            EXPECT_EQ(config.ReadText(std::string(name) + std::to_string(k), "lost"), "1")
                << name << k;
    // Which writer comes last is open, but IT, LT and N must come from the same one; a mixture
    // would mean that two saves had interleaved.
    const std::string last = config.ReadText("IT", "");
    EXPECT_TRUE(last == "A" || last == "B");
    EXPECT_EQ(config.ReadText("LT", ""), last) << "the last save decides every key it writes";
    EXPECT_EQ(config.ReadText("N", ""), last);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"bkonfig.ini"});
}

// Root's save left a user's 0600 file owned by root: the user's next runs took the defaults.
TEST(SettingsSave, KeepsModeOwnerAndGroup)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    // Modes that differ in the group and other bits, so a replacement created with one fixed mode
    // could not pass all three.
    for (const mode_t mode : {0600, 0640, 0604}) {
        WriteFile(file, "[Parametrai]\nIT=7\n");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const bool root = ::geteuid() == 0;
        // Giving a file to another user takes root's rights, so the owner is checked only then.
        // The ids differ from root's own 0, which a newly created replacement would carry.
        if (root) {
            ASSERT_EQ(::chown(file.c_str(), 4321, 4322), 0);
        }
        ConfigFile config(file, '.');
        config.WriteInteger("IT", 8);
        const struct stat after = Status(file);
        // The mask drops the file type bits, which st_mode holds beside the permissions.
        EXPECT_EQ(after.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(after.st_uid, 4321u);
            EXPECT_EQ(after.st_gid, 4322u);
        }
        EXPECT_EQ(ConfigFile(file, '.').ReadInteger("IT", 0), 8);
    }
}

TEST(SettingsSave, AReadOnlyFileIsRefusedAndKept)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    WriteFile(file, "[Parametrai]\nIT=7\n");
    // Replacing a file by rename needs write permission on the folder, not on the file, so the
    // refusal has to come from a look at the file's own mode.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    ConfigFile config(file, '.');
    EXPECT_EQ(WriteMessage(config, {{"IT", "8"}}),
              "Unable to write to " + file.string() + ": Permission denied");
    EXPECT_EQ(ReadFile(file), "[Parametrai]\nIT=7\n");
    EXPECT_EQ(Status(file).st_mode & 07777, 0444u);
    EXPECT_EQ(NamesIn(dir.Path()), std::set<std::string>{"bkonfig.ini"});
}

TEST(SettingsSave, ALinkedFileKeepsItsLink)
{
    TempDir dir;
    fs::create_directory(dir / "dotfiles");
    WriteFile(dir / "dotfiles" / "bkonfig.ini", "[Parametrai]\nIT=7\n");
    // The target is relative and is resolved from the link's folder, not from the working
    // directory. A rename onto the link itself would turn it into a regular file and leave the
    // target at IT=7.
    fs::create_symlink("dotfiles/bkonfig.ini", dir / "bkonfig.ini");
    ConfigFile config(dir / "bkonfig.ini", '.');
    config.WriteInteger("IT", 8);
    EXPECT_EQ(fs::read_symlink(dir / "bkonfig.ini"), "dotfiles/bkonfig.ini");
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "bkonfig.ini"), "[Parametrai]\nIT=8\n");
}

// 5 of 10 kills during a save left a full-size ".bkonfig.ini.tmpNNN", never removed.
TEST(SettingsSave, RemovesOnlyOurOwnStaleTemporaries)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    // Sets both file times back by the given seconds. ASSERT fits here because the lambda returns
    // nothing.
    const auto age = [](const fs::path& path, int seconds) {
        const utimbuf times{std::time(nullptr) - seconds, std::time(nullptr) - seconds};
        ASSERT_EQ(::utime(path.c_str(), &times), 0);
    };
    // The first two names have the full prefix followed by digits and are old enough, so they go.
    // The others are just as old but stay: one has a letter after "tmp", one belongs to another
    // file, one lacks the leading dot.
    for (const char* name : {".bkonfig.ini.tmp12345", ".bkonfig.ini.tmp9", ".bkonfig.ini.tmpx1",
                             ".other.ini.tmp12345", "bkonfig.ini.tmp12345"}) {
        WriteFile(dir / name, "left by a killed save");
        age(dir / name, 120);
    }
    // Matches the pattern but keeps its present time: age alone separates a save under way from an
    // abandoned one.
    WriteFile(dir / ".bkonfig.ini.tmp777", "a save under way");
    ConfigFile config(file, '.');
    config.WriteInteger("IT", 8);
    EXPECT_EQ(NamesIn(dir.Path()),
              (std::set<std::string>{".bkonfig.ini.tmp777", ".bkonfig.ini.tmpx1",
                                     ".other.ini.tmp12345", "bkonfig.ini", "bkonfig.ini.tmp12345"}));
}

// Every refusal of a save says why, in the system's words where it has them; a pipe planted as
// the lock was once locked on, then removed.
TEST(SettingsSave, ARefusalCarriesItsReason)
{
    TempDir dir;
    fs::create_symlink("loop-b.ini", dir / "loop-a.ini");
    fs::create_symlink("loop-a.ini", dir / "loop-b.ini");
    fs::create_directory(dir / "folder.ini");
    // The path of the lock for "piped.ini". Opening a pipe for reading or writing alone can wait
    // for the other end, so a save that did so here would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / ".piped.ini.lock").c_str(), 0600), 0);
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {dir / "loop-a.ini", "Too many levels of symbolic links"},
        {dir / "no-folder" / "bkonfig.ini", "No such file or directory"},
        {dir / "folder.ini", "Is a directory"},
        {dir / "piped.ini",
         "its lock " + (dir / ".piped.ini.lock").string() + " is not a regular file"},
    };
    for (const auto& c : cases) {
        try {
            // Called directly, without loading a ConfigFile first, so the error checked is the
            // save's own.
            WriteProfileValues(c.file, "Parametrai", {{"IT", "8"}});
            ADD_FAILURE() << c.file << " was written";
        } catch (const WriteError& error) {
            EXPECT_EQ(error.what(), "Unable to write to " + c.file.string() + ": " + c.reason);
        }
    }
    // The refused lock must stay as it was found, and the settings file must not appear.
    EXPECT_EQ(fs::status(dir / ".piped.ini.lock").type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(dir / "piped.ini"));
}

TEST(SettingsRead, SpecialAndOversizedFilesAreRefusedUnread)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    {
        // One byte written at the last position makes a file of 129 MB (135266304 bytes) without
        // writing the rest. The block closes the stream, so the full size is on disk before the
        // cases run.
        std::ofstream large(dir / "large.ini");
        large.seekp((129 << 20) - 1);
        large.put('\n');
    }
    const struct {
        fs::path file;
        const char* text;
    } cases[] = {
        {dir / "pipe.ini", "neskaitytas: tai ne įprastas failas (aplankas, kanalas ar įrenginys)."},
        {"/dev/zero", "neskaitytas: tai ne įprastas failas (aplankas, kanalas ar įrenginys)."},
        {dir / "large.ini", "neįkeltas: jis didesnis nei 128 MB."},
    };
    for (const auto& c : cases) {
        try {
            // The constructor does the reading and so the refusing. The kind of file must be
            // checked before its contents are read: /dev/zero has no end, and a pipe without a
            // writer can block.
            const ConfigFile config(c.file, '.');
            ADD_FAILURE() << c.file << " was read";
        } catch (const SettingsFileError& error) {
            EXPECT_EQ(error.what(), "Nustatymų failas " + c.file.string() + " " + c.text);
        }
    }
    // Exactly 128 MB is still read.
    fs::resize_file(dir / "large.ini", std::uintmax_t{128} << 20);
    // 134217728 bytes, so the limit itself is allowed. The file is all zero bytes without a key,
    // hence the default 20.
    EXPECT_EQ(ConfigFile(dir / "large.ini", '.').ReadInteger("IT", 20), 20);
}

// A NUL cut the error box's text to "'0"; a carriage return or an escape rewrote the line.
TEST(SettingsRead, ControlCharactersInAValueAreShownEscaped)
{
    TempDir dir;
    const fs::path file = dir / "bkonfig.ini";
    constexpr char kContents[] = "[Parametrai]\nXZ1=0\0x\x1b[2J\r1\t\x7f\n";
    // The length is passed because a string built from the pointer alone would end at the NUL
    // inside the value; the 1 taken off is the literal's own terminator.
    WriteFile(file, std::string(kContents, sizeof kContents - 1));
    const ConfigFile config(file, '.');
    try {
        // The default "0" would convert, so the throw shows that the value in the file was used.
        // In the message NUL, escape, carriage return, tab and delete appear as visible sequences,
        // while the printable "[2J" stays as it is.
        config.ReadReal("XZ1", "0");
        FAIL() << "taken as a number";
    } catch (const ConversionError& error) {
        EXPECT_EQ(error.what(), "XZ1 in " + file.string() +
                                  ": '0\\0x\\x1b[2J\\r1\\t\\x7f' is not a valid floating point value");
    }
}

}  // namespace
}  // namespace sodrava::test
