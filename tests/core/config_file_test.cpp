/*
 * Checks where the settings file lies, how its values are read and how saves change it. The
 * fixture's Store replaces the file in a temporary folder and Config builds a new reader over it,
 * since a reader keeps the contents it was built from. Failures differ by kind of read: malformed
 * integers fall back to a default, malformed reals throw ConversionError, and values refused by
 * name throw SettingValueError. The expected messages of those two errors are put together from
 * Where, so they hold both key and full path.
 */
#include "params/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/TestSupport.h"

namespace sodrava {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    // A null value clears the variable, while "" sets it to empty; the path test needs both
    // states.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old text is copied before the change, because setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was not set before is unset again, not left behind as an empty one.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    // Empty when the variable was not set, which differs from holding an empty string.
    std::optional<std::string> old_;
};

TEST(ConfigFilePath, OneFixedPlace)
{
    const ScopedEnv home("HOME", "/home/vartotojas");
    const struct {
        const char* xdg;
        const char* path;
    } cases[] = {
        {"/tmp/cfg", "/tmp/cfg/sodrava/bkonfig.ini"},
        {nullptr, "/home/vartotojas/.config/sodrava/bkonfig.ini"},
        {"", "/home/vartotojas/.config/sodrava/bkonfig.ini"},
        {"relative/cfg", "/home/vartotojas/.config/sodrava/bkonfig.ini"},
    };
    for (const auto& c : cases) {
        // Built anew in each pass, so its destructor restores the variable before the next case
        // sets it.
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(ConfigFilePath(), std::filesystem::path(c.path)) << (c.xdg ? c.xdg : "unset");
    }
}

class ConfigFileTest : public ::testing::Test {
protected:
    // Each call replaces the whole file, so keys from an earlier Store are gone.
    void Store(const std::string& body)
    {
        std::filesystem::create_directories(file_.parent_path());
        WriteFile(file_, "[Parametrai]\n" + body);
    }
    // The file as a run start or a dialog opening now would read it.
    ConfigFile Config(char separator = ',') const { return ConfigFile(file_, separator); }
    // Returns the error's text, or "no error" when the read succeeds, so that an unexpected
    // success shows up as a plain text difference.
    std::string ConversionMessage(std::string_view key, std::string_view def = "0")
    {
        try {
            Config().ReadReal(key, def);
        } catch (const ConversionError& error) {
            return error.what();
        }
        return "no error";
    }

    std::string Where(std::string_view key) const { return std::string(key) + " in " + file_.string() + ": "; }
    // Strips outer spaces, " -3 " to "-3". For text of spaces alone the first erase removes
    // everything, and npos + 1 wraps to 0, so the second is harmless.
    static std::string Trimmed(std::string text)
    {
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

    // These three are initialised in the order declared, and each uses the one before it;
    // reordering them would read an unbuilt member.
    TempDir dir_;
    std::filesystem::path file_ = dir_ / "sodrava" / "bkonfig.ini";
    // Built before the test body runs, when there is no file yet.
    ConfigFile config_{file_, ','};
};

TEST_F(ConfigFileTest, NoFileGivesTheRunStartDefaults)
{
    EXPECT_EQ(config_.ReadInteger("IT", 20), 20);
    EXPECT_EQ(config_.ReadInteger("LT", 5), 5);
    EXPECT_EQ(config_.ReadInteger("N", 3), 3);
    EXPECT_EQ(config_.ReadReal("XZ1", "0"), 0.0);
    EXPECT_EQ(config_.ReadReal("XV1", "1"), 1.0);
    EXPECT_EQ(config_.ReadText("XP1", "0"), "0");
    // Reading must not create the file; only a save does.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// Keys match without regard to case, blanks around key and value are dropped, and both 0x and $
// start a hexadecimal number, so $10 is 16. Text such as "abc" or "2.5" gives the default 20.
TEST_F(ConfigFileTest, IntegerKeys)
{
    const struct {
        const char* line;
        int value;
    } cases[] = {
        {"IT=", 20},     {"IT=abc", 20},   {"IT=0x10", 16},       {"IT=$10", 16},
        {"IT = -7 ", -7}, {"it=+15", 15},  {"IT=4294967316", 20}, {"IT=2.5", 20},
        {"N=2", 20},  // another key: IT is missing
    };
    for (const auto& c : cases) {
        Store(std::string(c.line) + "\n");
        EXPECT_EQ(Config().ReadInteger("IT", 20), c.value) << c.line;
    }
    Store("N=2\n");
    EXPECT_EQ(Config().ReadInteger("N", 3), 2);  // taken unchanged, below the limit
}

TEST_F(ConfigFileTest, RealKeysInTheUsersSeparator)
{
    // XV1 has blanks around it and an exponent, 2,5E3 being 2500; XV2 mixes both separators in one
    // number and is refused.
    Store("XZ1=-1,5\nXZ2=0.5\nXZ3=\nXV1= 2,5E3 \nXV2=1,5.5\n");
    EXPECT_EQ(Config().ReadReal("XZ1", "0"), -1.5);
    EXPECT_EQ(Config().ReadReal("XV1", "1"), 2500.0);
    // A period is taken beside a comma, so that a file moves between locales.
    EXPECT_EQ(Config().ReadReal("XZ2", "0"), 0.5);
    EXPECT_EQ(ConversionMessage("XV2"), Where("XV2") + "'1,5.5' is not a valid floating point value");
    // An empty value fails; a missing key reads its default.
    EXPECT_EQ(ConversionMessage("XZ3"), Where("XZ3") + "'' is not a valid floating point value");
    EXPECT_EQ(Config().ReadReal("XZ4", "0"), 0.0);
    // Under a period a comma stays refused.
    const ConfigFile period = Config('.');
    EXPECT_EQ(period.ReadReal("XZ2", "0"), 0.5);
    EXPECT_THROW(period.ReadReal("XZ1", "0"), ConversionError);
}

// The keys the original file has keep the profile service's 2047 characters; the ones this
// system added are read whole or refused by name.
TEST_F(ConfigFileTest, KeysOfThisSystemAreReadWholeOrRefused)
{
    // "x2" and 2045 blanks make 2047 characters, so a cut there would drop exactly "+ 1e6*x1" and
    // leave a formula that still looks complete.
    const std::string formula = "x2" + std::string(2045, ' ') + "+ 1e6*x1";
    const std::string longest(kMaxWholeValue, 'p');
    // F is one byte longer than the longest value allowed. The length 2 passed with "7\0" is
    // needed, since without it the string would end before the zero byte.
    Store("FX=" + formula + "\nXZ1=" + formula + "\nFP=" + longest + "\nF=" + longest +
          "q\nfi=" + std::string("7\0", 2) + "\nR=\n");
    const ConfigFile config = Config();
    EXPECT_EQ(config.ReadText("FX", ""), formula);
    // XZ1 is cut without an error, and the blanks at the end of the cut text stay.
    EXPECT_EQ(config.ReadText("XZ1", ""), formula.substr(0, kMaxProfileValue));
    EXPECT_EQ(config.ReadText("FP", ""), longest);
    // Gives the refusal's message, or "read" if the value was taken.
    const auto refusal = [&](const char* key) -> std::string {
        try {
            config.ReadText(key, "");
        } catch (const SettingValueError& error) {
            return error.what();
        }
        return "read";
    };
    EXPECT_EQ(refusal("F"), Where("F") + "reikšmė ilgesnė nei leidžiama (1048577 baitų, "
                                         "daugiausia 1048576)");
    // The position counts from one: the zero byte is the second of two. The message names the key
    // as it was asked for, FI, though the file has fi.
    EXPECT_EQ(refusal("FI"), Where("FI") + "reikšmėje yra nulinis baitas (2-as iš 2 baitų)");
    EXPECT_EQ(config.ReadText("FT", "60"), "60");
    // R is present but empty, which is refused; a missing R would give nothing instead.
    EXPECT_THROW(config.ReadWholeNumber("R"), SettingValueError);
}

TEST_F(ConfigFileTest, WholeNumbersOfThisSystemAreRefusedWhenMalformed)
{
    const struct {
        const char* value;
        std::optional<int> read;  // nothing: refused
    } cases[] = {
        {"7", 7}, {" -3 ", -3}, {"0x10", 16}, {"1.5", {}}, {"abc", {}}, {"1e30", {}},
        {"99999999999", {}}, {"", {}},
    };
    for (const auto& c : cases) {
        Store(std::string("R=") + c.value + "\n");
        if (c.read) {
            EXPECT_EQ(Config().ReadWholeNumber("R"), c.read) << c.value;
            continue;
        }
        try {
            Config().ReadWholeNumber("R");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.value << " was read";
        } catch (const SettingValueError& error) {
            EXPECT_EQ(error.what(),
                      Where("R") + "'" + Trimmed(c.value) + "' is not a whole number");
        }
    }
    Store("IT=1\n");
    // A missing key is no error here: the empty optional leaves the choice of a default to the
    // caller.
    EXPECT_EQ(Config().ReadWholeNumber("R"), std::nullopt);
}

// ReadInteger replaces a malformed value silently; IntegerWarning is how a caller learns of it. An
// empty value counts as malformed, a missing key does not.
TEST_F(ConfigFileTest, AMalformedIntegerKeyIsNamedWithTheDefaultItGives)
{
    Store("IT=abc\nLT=12\nN=\n");
    const ConfigFile config = Config();
    EXPECT_EQ(config.IntegerWarning("IT", 20),
              "IT in " + file_.string() + " is 'abc', not a whole number; 20 is used");
    EXPECT_EQ(config.IntegerWarning("N", 3),
              "N in " + file_.string() + " is '', not a whole number; 3 is used");
    EXPECT_EQ(config.IntegerWarning("LT", 5), std::nullopt);
    EXPECT_EQ(config.IntegerWarning("XZ1", 0), std::nullopt);  // missing: the default, silently
}

// A run start or a dialog reads the file once: what it read stays what it uses.
TEST_F(ConfigFileTest, EachReaderReadsTheFileOnce)
{
    Store("IT=30\n");
    // Must be built before the second Store, as its contents are fixed from here on, even once the
    // file is removed.
    const ConfigFile first = Config();
    Store("IT=40\n");
    EXPECT_EQ(first.ReadInteger("IT", 20), 30);
    EXPECT_EQ(Config().ReadInteger("IT", 20), 40);
    std::filesystem::remove(file_);
    EXPECT_EQ(first.ReadInteger("IT", 20), 30);
    EXPECT_EQ(Config().ReadInteger("IT", 20), 20);
}

TEST_F(ConfigFileTest, SavesCreateTheFolderAndKeepUnreadKeys)
{
    // The dialog's save with N = 5, then with N = 3.
    const auto save = [&](int n) {
        // Saves n groups of keys with the last XV left empty, as the two calls below rely on.
        config_.WriteInteger("IT", -20);
        config_.WriteInteger("LT", 5);
        config_.WriteInteger("N", n);
        for (int i = 1; i <= n; ++i) {
            config_.WriteText("XZ" + std::to_string(i), "0");
            config_.WriteText("XV" + std::to_string(i), i == n ? "" : "1,5");
            config_.WriteText("XP" + std::to_string(i), "0");
        }
    };
    save(5);
    save(3);
    // The second save changes values in place and deletes nothing: groups 4 and 5 stay although N
    // is now 3. XV5 is empty from the first save, XV3 from the second.
    EXPECT_EQ(ReadFile(file_),
              "[Parametrai]\nIT=-20\nLT=5\nN=3\n"
              "XZ1=0\nXV1=1,5\nXP1=0\nXZ2=0\nXV2=1,5\nXP2=0\nXZ3=0\nXV3=\nXP3=0\n"
              "XZ4=0\nXV4=1,5\nXP4=0\nXZ5=0\nXV5=\nXP5=0\n");
    // The object that wrote the values reads them back too, although it was built before the file
    // existed.
    EXPECT_EQ(config_.ReadInteger("IT", 20), -20);
    EXPECT_EQ(ConversionMessage("XV3", "1"), Where("XV3") + "'' is not a valid floating point value");
}

TEST_F(ConfigFileTest, RefusedSaveNamesTheFullPath)
{
    // A plain file takes the folder's name, so the folder cannot be created and the write fails.
    WriteFile(dir_ / "sodrava", "a file where the folder should be");
    try {
        config_.WriteInteger("IT", 20);
        FAIL() << "the write was not refused";
    } catch (const WriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + file_.string() + ": Not a directory");
    }
    EXPECT_EQ(ReadFile(dir_ / "sodrava"), "a file where the folder should be");
}

// Text in memory follows the same rules for blanks, key case, separator and defaults, but has no
// file behind it, so a write throws.
TEST(ConfigFileInMemory, ReadsAsTheSameFileWouldAndCannotBeWritten)
{
    ConfigFile config = ConfigFile::FromText("[Parametrai]\nIT = 40\nXV1=1,5\nF=branin\n", ',');
    EXPECT_EQ(config.ReadInteger("IT", 20), 40);
    EXPECT_EQ(config.ReadInteger("LT", 5), 5);
    EXPECT_EQ(config.ReadReal("XV1", "1"), 1.5);
    EXPECT_EQ(config.ReadText("f", ""), "branin");
    EXPECT_THROW(config.ReadReal("F", "0"), ConversionError);
    EXPECT_THROW(config.WriteInteger("IT", 1), Error);
}

}  // namespace
}  // namespace sodrava
