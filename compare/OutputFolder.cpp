#include "compare/OutputFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "language/SystemErrorText.h"
#include "params/AtomicFile.h"
#include "language/Tr.h"

namespace sodrava::compare {

namespace {

OutputError Unwritable(const std::filesystem::path& folder, int error)
{
    return OutputError(
        Format(TrTool("negalima rašyti į %1: %2"), folder.string(), SystemErrorText(error)));
}

// The process named in a lock file, as its holder wrote it.
std::string Holder(int fd)
{
    char text[32] = {};
    // The holder writes its number right after taking the lock: give it a moment.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
        if (read > 0 && text[read - 1] == '\n') {
            text[read - 1] = '\0';
            return text;
        }
        ::usleep(2000);
    }
    return "?";
}

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& folder, bool wait)
    : lock_(folder / kLockFile)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw Unwritable(folder, error.value());
    while (true) {
        handle_.Reset(::open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (!handle_.IsOpen())
            throw Unwritable(folder, errno);
        if (::flock(handle_.Get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                throw Unwritable(folder, errno);
            throw OutputError(Format(TrTool("%1 rašo kitas sodrava-compare (procesas %2); su "
                                            "--wait jo bus palaukta"),
                                     folder.string(), Holder(handle_.Get())));
        }
        // A holder that just ended removed the file we locked: lock the one at the name.
        struct stat held {}, named {};
        if (::fstat(handle_.Get(), &held) == 0 && ::lstat(lock_.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            break;
    }
    // The first bytes this comparison writes, through the steps every save takes: a folder that
    // cannot take them (a full disk among others) fails here. The file was just opened, so they
    // go to its start.
    const std::string pid = std::to_string(::getpid()) + '\n';
    const FileSteps& steps = CurrentFileSteps();
    if (::ftruncate(handle_.Get(), 0) != 0 || !steps.Write(handle_.Get(), pid) ||
        !steps.Flush(handle_.Get())) {
        const int reason = errno;
        ::unlink(lock_.c_str());
        throw Unwritable(folder, reason);
    }
}

OutputFolder::~OutputFolder()
{
    // Removed while still held, so that no one takes a lock on a file without a name.
    ::unlink(lock_.c_str());
}

}  // namespace sodrava::compare
