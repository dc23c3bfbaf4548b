#pragma once

namespace sodrava {

// A file descriptor that is closed with its owner.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Closes the descriptor held, if any, and holds fd instead.
    void Reset(int fd = -1) noexcept;
    // False when the system reports a failure at the close (a late write error on some disks).
    bool Close();

private:
    int fd_ = -1;
};

// Opens a file for reading without waiting on it: a pipe or a device is refused, as it could block
// or never end. Returns an open handle for a regular file; otherwise a closed one with error set
// to the errno of the refusal: EISDIR for a folder, EINVAL for a pipe, device or socket.
FileHandle OpenRegularFile(const char* path, int& error);

// Marks every descriptor from `first` up close-on-exec, so that a program started next inherits
// none of them. Async-signal-safe: it runs between fork and exec.
void CloseOnExecFrom(int first) noexcept;
// The same one descriptor at a time, as a kernel without close_range's flag (before 5.11) needs.
void CloseOnExecEachFrom(int first) noexcept;

}  // namespace sodrava
