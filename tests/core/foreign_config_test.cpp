// "bkonfig.ini" as it arrives from another machine or editor: the run reads its settings, a save
// keeps every other byte and the CRLF style, and a save that fails at any step of any key leaves
// the file exactly as the keys before it made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RunStart.h"
#include "params/ConfigFile.h"
#include "params/ProfileFile.h"
#include "support/ForeignConfig.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

void Save(ConfigFile config, std::size_t keys)
{
    for (std::size_t k = 0; k < keys; ++k)
        config.WriteText(kSave[k].first, kSave[k].second);
}

TEST(ForeignConfig, TheRunReadsItsSettings)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", kForeign);
    const ConfigFile config(dir / "bkonfig.ini", ',');
    SearchTrace trace;
    MainFields fields;
    ReadRunSettings(config, trace, fields);
    EXPECT_EQ(trace.IT, 7);
    EXPECT_EQ(fields.LT, 3);
    EXPECT_EQ(fields.N, 4);
    EXPECT_EQ(trace.Lower, (std::vector<double>{-1, -0.5, 0, 0}));
    EXPECT_EQ(trace.Upper, (std::vector<double>{2, 0.5, 1, 1}));
    EXPECT_EQ(config.ReadText("Pastaba", ""), kLongNote.substr(0, kMaxProfileValue));
}

TEST(ForeignConfig, SavingKeepsEveryOtherByteAndTheCrlfStyle)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", kForeign);
    Save(ConfigFile(dir / "bkonfig.ini", ','), kSave.size());
    EXPECT_EQ(ReadFile(dir / "bkonfig.ini"), kForeignSaved);
}

// Makes one step of one save fail; the saves before it go through.
class FailOneSave : public FileSteps {
public:
    enum class Step { Write, Flush, Rename };
    FailOneSave(std::size_t failing, Step step) : failing_(failing), step_(step) {}

    bool Write(int fd, std::string_view bytes) const override
    {
        ++save_;
        if (!Failing(Step::Write))
            return FileSteps::Write(fd, bytes);
        FileSteps::Write(fd, bytes.substr(0, bytes.size() / 3));  // as when the disk fills
        return false;
    }
    bool Flush(int fd) const override { return !Failing(Step::Flush) && FileSteps::Flush(fd); }
    bool Rename(const std::filesystem::path& from,
                const std::filesystem::path& to) const override
    {
        return !Failing(Step::Rename) && FileSteps::Rename(from, to);
    }

private:
    bool Failing(Step step) const { return save_ == failing_ + 1 && step_ == step; }

    std::size_t failing_;
    Step step_;
    mutable std::size_t save_ = 0;
};

TEST(ForeignConfig, ASaveFailingAtAnyStepOfAnyKeyKeepsTheKeysBeforeIt)
{
    // What the file holds after each number of keys saved.
    std::vector<std::string> states{kForeign};
    {
        TempDir dir;
        WriteFile(dir / "bkonfig.ini", kForeign);
        ConfigFile config(dir / "bkonfig.ini", ',');
        for (std::size_t k = 0; k < kSave.size(); ++k) {
            config.WriteText(kSave[k].first, kSave[k].second);
            states.push_back(ReadFile(dir / "bkonfig.ini"));
        }
    }
    for (std::size_t failing = 0; failing < kSave.size(); ++failing) {
        for (const auto step :
             {FailOneSave::Step::Write, FailOneSave::Step::Flush, FailOneSave::Step::Rename}) {
            TempDir dir;
            const auto file = dir / "bkonfig.ini";
            WriteFile(file, kForeign);
            const FailOneSave steps(failing, step);
            const ScopedFileSteps scope(steps);
            try {
                Save(ConfigFile(file, ','), kSave.size());
                ADD_FAILURE() << "no save failed";
            } catch (const WriteError& error) {
                EXPECT_EQ(error.what(), "Unable to write to " + file.string());
            }
            EXPECT_EQ(ReadFile(file), states[failing])
                << "key " << kSave[failing].first << ", step " << int(step);
            // Nothing but the file itself is left in its folder.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
        }
    }
}

// A save whose folder is a file: refused, and the file in its way is left alone.
TEST(ForeignConfig, ASaveIntoAFileAsFolderIsRefused)
{
    TempDir dir;
    WriteFile(dir / "sodrava", kForeign);
    ConfigFile config(dir / "sodrava" / "bkonfig.ini", ',');
    EXPECT_EQ(config.ReadInteger("IT", 20), 20);
    try {
        config.WriteInteger("IT", 5);
        ADD_FAILURE() << "the save was not refused";
    } catch (const WriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + (dir / "sodrava" / "bkonfig.ini").string() +
                                    ": Not a directory");
    }
    EXPECT_EQ(ReadFile(dir / "sodrava"), kForeign);
}

// A file cut after the CR of its last line read that key with the CR in its value ("5\r", so IT
// fell back to 20), and writing a key after it changed that value.
TEST(ForeignConfigRegression, ACarriageReturnEndingTheFileEndsItsLastLine)
{
    TempDir dir;
    const auto file = dir / "bkonfig.ini";
    WriteFile(file, "[Parametrai]\r\nIT=5\r");
    ConfigFile config(file, '.');
    EXPECT_EQ(config.ReadInteger("IT", 20), 5);
    config.WriteInteger("LT", 3);
    EXPECT_EQ(ReadFile(file), "[Parametrai]\r\nIT=5\r\nLT=3\r\n");
    EXPECT_EQ(config.ReadInteger("IT", 20), 5);

    WriteFile(file, "[Kita]\nA=1\r");
    config.WriteInteger("IT", 4);
    EXPECT_EQ(ReadProfileString(file, "Kita", "A", ""), "1");
    EXPECT_EQ(config.ReadInteger("IT", 20), 4);
}

}  // namespace
}  // namespace sodrava::test
