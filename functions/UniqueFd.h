/*
 * Owns one file descriptor, with -1 for none; declaring the moves rules out copies, so each
 * descriptor keeps a single owner.
 */
#pragma once
#include <unistd.h>
#include <utility>

namespace sodrava {

// A file descriptor that closes with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    // The source is left at -1, so its destructor closes nothing.
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.fd_, -1));
        return *this;
    }

    int Get() const { return fd_; }
    void Reset(int fd = -1) noexcept
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace sodrava
