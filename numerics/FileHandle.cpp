/*
 * Owns file descriptors, opens regular files without blocking, and keeps descriptors from leaking
 * into a started program. A negative number means nothing is held.
 */
#include "numerics/FileHandle.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sodrava {

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // On self-assignment Reset would close the very descriptor being kept.
    if (this != &other) {
        Reset(other.fd_);
        other.fd_ = -1;
    }
    return *this;
}

void FileHandle::Reset(int fd) noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

bool FileHandle::Close()
{
    const int fd = fd_;
    // Given up before the close, so even after a failure the destructor cannot close a number that
    // may since belong to another file.
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
}

FileHandle OpenRegularFile(const char* path, int& error)
{
    error = 0;
    // Without O_NONBLOCK opening a pipe waits for a writer.
    FileHandle handle(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!handle.IsOpen()) {
        error = errno;
        return handle;
    }
    // Asks the open descriptor, not the path, so the answer concerns the file actually opened.
    struct stat info {};
    if (::fstat(handle.Get(), &info) != 0) {
        error = errno;
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    // Regular files ignore the flag, but reads must block as usual should that ever change.
    const int flags = ::fcntl(handle.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(handle.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return handle;
}

void CloseOnExecFrom(int first) noexcept
{
    // Any failure of the call, not just a missing flag, falls back to the loop.
    if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        CloseOnExecEachFrom(first);
}

void CloseOnExecEachFrom(int first) noexcept
{
    rlimit limit{};
    const rlim_t highest = 1 << 20;
    // Exclusive bound: a soft limit of 1024 checks up to 1023. The cap of 1048576 keeps a huge
    // limit from making the loop endless.
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) != 0 ? 1024
                        : limit.rlim_cur == RLIM_INFINITY     ? highest
                                                              : std::min(limit.rlim_cur, highest);
    for (int fd = first; static_cast<rlim_t>(fd) < last; ++fd) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

}  // namespace sodrava
