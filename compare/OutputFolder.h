#pragma once
#include <filesystem>

#include "numerics/Errors.h"
#include "numerics/FileHandle.h"

namespace sodrava::compare {

inline constexpr const char* kLockFile = "comparison.lock";

// A folder that cannot take the comparison, with the system's reason, or one that another
// comparison is writing.
class OutputError : public Error {
public:
    using Error::Error;
};

// The folder a comparison writes, made ready before any job runs: created, shown to take a file
// (a dangling link, a read-only or full file system are found here, not after the jobs), and
// locked for as long as the object lives, so that two comparisons never write one folder. The
// lock goes with the process, however it ends.
class OutputFolder {
public:
    // Waits for another comparison's lock when `wait`, else refuses at once naming its process.
    // Throws OutputError.
    OutputFolder(const std::filesystem::path& folder, bool wait);
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

private:
    std::filesystem::path lock_;
    FileHandle handle_;
};

}  // namespace sodrava::compare
