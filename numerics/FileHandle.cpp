#include "numerics/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sodrava {

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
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

}  // namespace sodrava
