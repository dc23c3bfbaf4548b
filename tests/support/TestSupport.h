#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "numerics/Messages.h"

namespace sodrava::test {

// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& contents);

// Every regular file under a folder with its bytes, by its path inside the folder.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder);
// The names directly in a folder.
std::set<std::string> NamesIn(const std::filesystem::path& folder);

// Records every message box shown through it.
class RecordingPresenter : public MessagePresenter {
public:
    void Show(const MessageBox& box) override { boxes.push_back(box); }
    std::vector<MessageBox> boxes;
};

}  // namespace sodrava::test
