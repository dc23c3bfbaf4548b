#pragma once
#include <filesystem>

#include "numerics/FileHandle.h"

namespace sodrava {

// An advisory lock (flock) on ".NAME.lock" beside the file a write of `file` changes, held while
// the object lives, so two writers (two dialogs, two program instances) read, change and replace
// the file in turn. The lock file is removed again, so none is left beside the settings. Throws
// WriteError naming `file` when the lock cannot be had within seconds.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::filesystem::path lock_;
    FileHandle handle_;
};

}  // namespace sodrava
