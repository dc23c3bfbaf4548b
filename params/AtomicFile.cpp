#include "params/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace sodrava {

namespace {

const FileSteps kSystemSteps;
const FileSteps* g_steps = &kSystemSteps;

// Written through a link, the link stays and its target changes.
std::filesystem::path WriteTarget(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_symlink(file, error)) {
        auto target = std::filesystem::canonical(file, error);
        if (!error)
            return target;
    }
    return file;
}

// The temporary file beside the target; removed unless it was renamed over the target.
class TemporaryFile {
public:
    TemporaryFile(const std::filesystem::path& target, mode_t mode)
        : handle_(Create(target, mode, path_)), created_(handle_.Get() >= 0)
    {
    }
    ~TemporaryFile()
    {
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return created_; }
    FileHandle& Handle() { return handle_; }
    const std::filesystem::path& Path() const { return path_; }
    void MarkRenamed() { renamed_ = true; }

private:
    static int Create(const std::filesystem::path& target, mode_t mode, std::filesystem::path& path)
    {
        std::random_device random;
        const std::string prefix = "." + target.filename().string() + ".tmp";
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = target.parent_path() / (prefix + std::to_string(random() % 1000000000u));
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0 || errno != EEXIST)
                return fd;
        }
        return -1;
    }

    std::filesystem::path path_;
    FileHandle handle_;
    bool created_;
    bool renamed_ = false;
};

}  // namespace

WriteError::WriteError(const std::filesystem::path& file)
    : Error("Unable to write to " + [&] {
          std::error_code error;
          const auto full = std::filesystem::absolute(file, error);
          return (error ? file : full).string();
      }())
{
}

bool FileSteps::Write(int fd, std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would otherwise be retried for ever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

bool FileSteps::Flush(int fd) const { return ::fsync(fd) == 0; }

bool FileSteps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) const
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

ScopedFileSteps::ScopedFileSteps(const FileSteps& steps) : previous_(g_steps) { g_steps = &steps; }

ScopedFileSteps::~ScopedFileSteps() { g_steps = previous_; }

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileHandle::Close()
{
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    const std::filesystem::path target = WriteTarget(file);
    struct stat existing {};
    const bool replaces = ::stat(target.c_str(), &existing) == 0;
    // Renaming over a pipe or a device would replace the node itself; a looping link is no file.
    if (replaces ? !S_ISREG(existing.st_mode) : errno != ENOENT)
        throw WriteError(file);

    // Created with the old mode, the temporary file never shows the contents to more readers.
    const mode_t mode = replaces ? mode_t(existing.st_mode & 07777) : mode_t(0666);
    TemporaryFile temporary(target, mode);
    if (!temporary.Created())
        throw WriteError(file);
    // The creation mode went through the umask; a replaced file keeps its own.
    if (replaces && ::fchmod(temporary.Handle().Get(), mode) != 0)
        throw WriteError(file);
    // A full disk may show only at the flush or the close.
    if (!g_steps->Write(temporary.Handle().Get(), bytes) ||
        !g_steps->Flush(temporary.Handle().Get()) || !temporary.Handle().Close())
        throw WriteError(file);
    if (!g_steps->Rename(temporary.Path(), target))
        throw WriteError(file);
    temporary.MarkRenamed();

    // Makes the rename itself durable; the new contents are in place either way.
    const auto folder = target.parent_path();
    FileHandle folderHandle(::open(folder.empty() ? "." : folder.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderHandle.Get() >= 0)
        ::fsync(folderHandle.Get());
}

}  // namespace sodrava
