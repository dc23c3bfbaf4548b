#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "numerics/Errors.h"
#include "numerics/FileHandle.h"

namespace sodrava {

// A write the system refused: "Unable to write to %s" with the full path, then the reason: the
// system's text for `error` ("Unable to write to /x/a.csv: No space left on device"), or a text
// of our own; nothing when a step failed without one (error 0).
class WriteError : public Error {
public:
    WriteError(const std::filesystem::path& file, int error);
    WriteError(const std::filesystem::path& file, std::string_view reason);
};

// The wait for a reader of a pipe ended at a stop request: "stopped while waiting for a reader of
// FILE".
class StoppedWaitingError : public Error {
public:
    explicit StoppedWaitingError(const std::filesystem::path& file);
};

// The system calls of a save that can fail; tests replace them to make one step fail.
// Each returns false when the system refuses.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    virtual bool Write(int fd, std::string_view bytes) const;  // every byte, or false
    virtual bool Flush(int fd) const;
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) const;
    // Whether a temporary file may be created without a name (O_TMPFILE) before its own is tried.
    virtual bool UnnamedTemporaries() const { return true; }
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

// The steps every save of the process goes through now; other writers of the system's files use
// them too, so that a test reaches every write.
const FileSteps& CurrentFileSteps();

// The file that a write of `file` changes: through symbolic links, their final target.
std::filesystem::path WrittenFile(const std::filesystem::path& file);

// The name prefix of the temporary files that replace `target` (".NAME.tmp", followed by digits);
// a name too long for that is cut and carries a hash of the whole, so the prefix stays unique and
// every temporary name stays within the system's 255 bytes.
std::string TemporaryPrefix(const std::filesystem::path& target);

// New contents for a file, written piece by piece and put in place whole by Commit: a reader
// finds the old file or the new one, never a part. The temporary file is created exclusively in
// the target's folder, without a name where the file system allows it (else under a fresh name
// that nothing else holds), so a planted file or link is never touched. A symbolic link is
// followed: its target is replaced and the link stays. A replaced file keeps its permission bits,
// owner and group. A pipe or device (also through /dev/stdout) is written straight through and
// never replaced; a pipe nobody reads is refused unless waitForReader, then the open waits for one
// as a shell's redirection does, asking `stopped` every few milliseconds (StoppedWaitingError). Our own temporaries of the file left by a killed process are removed once older
// than a minute. Without Commit nothing changes. Throws WriteError naming `file` when a step
// fails, when the file is a folder, or when its mode lets the writer not write it (0444).
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& file, bool waitForReader = false,
                             const std::function<bool()>& stopped = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void Write(std::string_view bytes);
    // Without `syncFolder` the rename is made durable by the caller, once for many files.
    void Commit(bool syncFolder = true);
    // The name is a pipe or a device: the bytes go straight to it.
    bool WritesThrough() const { return through_; }
    // The temporary's name until Commit; empty while it has none.
    const std::filesystem::path& Temporary() const { return named_; }

private:
    void OpenTemporary(mode_t mode);
    void LinkTemporary();
    void KeepOwnerAndMode();

    std::filesystem::path file_;    // as given, for messages
    std::filesystem::path target_;  // the file the name leads to
    FileHandle handle_;
    std::filesystem::path named_;  // the temporary's name while it has one
    struct stat old_ {};
    bool through_ = false;
    bool replaces_ = false;
    bool unnamed_ = false;
    bool failed_ = false;
    bool committed_ = false;
};

// Gives the file exactly these bytes, all or nothing, as FileReplacement does.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace sodrava
