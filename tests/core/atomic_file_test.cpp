/*
 * Runs ReplaceFileAtomically in real temporary folders and checks the content, the permission
 * bits, a link as destination and a rename that is made to fail. Each test has its own folder, and
 * two helpers look at what the calls left there, one listing the names and the other reading a
 * file's mode. The failing rename is installed for one block only, so the checks after it run
 * without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "params/AtomicFile.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives its entries in no set order, so they are sorted before a comparison
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Mode(const std::filesystem::path& file)
{
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0);
    // The mask drops the file type bits: 0100640 for a regular file becomes 0640.
    return status.st_mode & 07777;
}

class RenameFails : public FileSteps {
public:
    bool Rename(const std::filesystem::path&, const std::filesystem::path&) const override
    {
        return false;
    }
};

TEST(ReplaceFileAtomically, WritesANewFileAndReplacesAnOldOneKeepingItsMode)
{
    test::TempDir dir;
    const auto file = dir / "settings.ini";
    ReplaceFileAtomically(file, "first");
    EXPECT_EQ(test::ReadFile(file), "first");

    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // The length 11 counts 6 letters, the zero byte and 4 letters; without it the string would end
    // at the zero byte.
    ReplaceFileAtomically(file, std::string("second\0byte", 11));
    EXPECT_EQ(test::ReadFile(file), std::string("second\0byte", 11));
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"settings.ini"});
}

TEST(ReplaceFileAtomically, FollowsALinkAndKeepsIt)
{
    test::TempDir dir;
    test::WriteFile(dir / "real.ini", "old");
    std::filesystem::create_symlink("real.ini", dir / "link.ini");
    ReplaceFileAtomically(dir / "link.ini", "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(test::ReadFile(dir / "real.ini"), "new");
}

TEST(ReplaceFileAtomically, AFailureLeavesTheOldFileAndNoTemporary)
{
    test::TempDir dir;
    const auto file = dir / "picture.bmp";
    test::WriteFile(file, "the picture saved before");
    {
        const RenameFails fails;
        const ScopedFileSteps steps(fails);
        EXPECT_THROW(ReplaceFileAtomically(file, "half a picture"), Error);
    }
    EXPECT_EQ(test::ReadFile(file), "the picture saved before");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"picture.bmp"});

    EXPECT_THROW(ReplaceFileAtomically(dir / "missing" / "picture.bmp", "x"), WriteError);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace sodrava
