#pragma once
#include <filesystem>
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

// Records every message box the core shows, while it is installed.
class RecordingPresenter : public MessagePresenter {
public:
    RecordingPresenter() : scope_(*this) {}
    void Show(const MessageBox& box) override { boxes.push_back(box); }
    std::vector<MessageBox> boxes;

private:
    ScopedMessagePresenter scope_;
};

}  // namespace sodrava::test
