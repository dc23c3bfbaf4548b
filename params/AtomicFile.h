#pragma once
#include <filesystem>
#include <string_view>

#include "numerics/Errors.h"

namespace sodrava {

// A write the system refused: "Unable to write to %s" with the full path.
class WriteError : public Error {
public:
    explicit WriteError(const std::filesystem::path& file);
};

// The system calls of a save that can fail; tests replace them to make one step fail.
// Each returns false when the system refuses.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    virtual bool Write(int fd, std::string_view bytes) const;  // every byte, or false
    virtual bool Flush(int fd) const;
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
};

// Makes every save of the process go through the given steps while the object lives.
class ScopedFileSteps {
public:
    explicit ScopedFileSteps(const FileSteps& steps);
    ~ScopedFileSteps();
    ScopedFileSteps(const ScopedFileSteps&) = delete;
    ScopedFileSteps& operator=(const ScopedFileSteps&) = delete;

private:
    const FileSteps* previous_;
};

// A file descriptor that is closed with its owner.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    // False when the system reports a failure at the close (a late write error on some disks).
    bool Close();

private:
    int fd_;
};

// Gives the file exactly these bytes, all or nothing: a temporary file beside it is written,
// flushed and renamed over it, then the folder is flushed. Through a symbolic link its target is
// replaced and the link stays; a replaced file keeps its permissions; a missing file is created,
// but its folder must exist. Throws WriteError naming `file` when any step fails or the name is
// taken by something other than a regular file (a folder, a pipe, a device); the old file is then
// byte-identical and no temporary file is left.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace sodrava
