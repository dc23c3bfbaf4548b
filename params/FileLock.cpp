#include "params/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "language/Tr.h"
#include "params/AtomicFile.h"

namespace sodrava {

namespace {

// A writer holds the lock for milliseconds; a stopped process must not freeze the others.
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kRetry = std::chrono::milliseconds(5);

}  // namespace

FileLock::FileLock(const std::filesystem::path& file)
{
    const std::filesystem::path target = WrittenFile(file);
    lock_ = target.parent_path() / ("." + target.filename().string() + ".lock");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        // Never waiting in the open, for a pipe planted under the lock's name.
        handle_ = FileHandle(
            ::open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
        if (!handle_.IsOpen())
            throw WriteError(file, errno);
        // What stands under the name is not ours to lock with, nor to remove afterwards.
        struct stat opened {};
        if (::fstat(handle_.Get(), &opened) != 0)
            throw WriteError(file, errno);
        if (!S_ISREG(opened.st_mode))
            throw WriteError(file, Format(TrTool("jo užraktas %1 nėra paprastas failas"), lock_.string()));
        if (::flock(handle_.Get(), LOCK_EX | LOCK_NB) == 0) {
            // The holder before us removes the lock file as it lets go: a lock on a file that is
            // no longer under that name locks nothing, so it is taken again on the new one.
            struct stat held {}, named {};
            if (::fstat(handle_.Get(), &held) == 0 && ::stat(lock_.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino)
                return;
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            throw WriteError(file, errno);
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw WriteError(file, Format(TrTool("jo užraktą %1 laiko kitas rašytojas"), lock_.string()));
        std::this_thread::sleep_for(kRetry);
    }
}

FileLock::~FileLock() { ::unlink(lock_.c_str()); }

}  // namespace sodrava
