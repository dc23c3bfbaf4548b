#pragma once
#include <filesystem>
#include <string_view>

#include "params/AtomicFile.h"

namespace sodrava::test {

// Fails one step of every save while it is installed with ScopedFileSteps. A failed write lets
// half the bytes reach the temporary file, as when the disk fills up.
class FailingFileSteps : public FileSteps {
public:
    enum class Step { Write, Flush, Rename };
    explicit FailingFileSteps(Step step) : step_(step) {}

    bool Write(int fd, std::string_view bytes) const override
    {
        if (step_ != Step::Write)
            return FileSteps::Write(fd, bytes);
        FileSteps::Write(fd, bytes.substr(0, bytes.size() / 2));
        return false;
    }
    bool Flush(int fd) const override { return step_ != Step::Flush && FileSteps::Flush(fd); }
    bool Rename(const std::filesystem::path& from,
                const std::filesystem::path& to) const override
    {
        return step_ != Step::Rename && FileSteps::Rename(from, to);
    }

private:
    Step step_;
};

}  // namespace sodrava::test
