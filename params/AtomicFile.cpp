#include "params/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <random>
#include <system_error>
#include <thread>

#include "language/SystemErrorText.h"
#include "language/Tr.h"
#include "numerics/Fnv.h"

namespace sodrava {

namespace {

const FileSteps kSystemSteps;
const FileSteps* g_steps = &kSystemSteps;

constexpr int kMaxLinkHops = 40;  // the system's own limit
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kDigits = 10;  // the random part of a temporary name, at most
constexpr std::size_t kKeptNameBytes = 200;
constexpr std::time_t kStaleSeconds = 60;
constexpr std::chrono::milliseconds kReaderPoll{25};

struct Resolution {
    std::filesystem::path target;
    bool throughProc = false;  // a link into /proc (/dev/stdout, /dev/fd/N): a descriptor of ours
};

Resolution Resolve(const std::filesystem::path& file)
{
    Resolution resolution{file};
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(resolution.target, error))
            break;
        const std::filesystem::path link = std::filesystem::read_symlink(resolution.target, error);
        if (error)
            break;
        resolution.target = link.is_absolute() ? link : resolution.target.parent_path() / link;
        resolution.target = resolution.target.lexically_normal();
        if (resolution.target.string().starts_with("/proc/"))
            resolution.throughProc = true;
    }
    return resolution;
}

std::filesystem::path Folder(const std::filesystem::path& target)
{
    const auto folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string RandomDigits()
{
    thread_local std::mt19937_64 random{std::random_device{}()};
    return std::to_string(random() % 1000000000u);
}

bool AllDigits(std::string_view text)
{
    if (text.empty() || text.size() > kDigits)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A killed writer's temporaries of this file: regular files of ours, untouched for a minute.
void RemoveStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    const std::filesystem::path folder = Folder(target);
    DIR* const directory = ::opendir(folder.c_str());
    if (!directory)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix) || !AllDigits(name.substr(prefix.size())))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            now - info.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(directory), entry->d_name, 0);
    }
    ::closedir(directory);
}

// A file whose mode lets nobody write it is read-only for its owner's intent, root's saves too.
bool ModeLetsWrite(const struct stat& info) { return (info.st_mode & 0222) != 0; }

}  // namespace

namespace {

std::string UnableToWrite(const std::filesystem::path& file, std::string_view reason)
{
    std::error_code error;
    const auto full = std::filesystem::absolute(file, error);
    std::string text = Format(TrTool("Nepavyko įrašyti į %1"), (error ? file : full).string());
    if (!reason.empty())
        text.append(": ").append(reason);
    return text;
}

}  // namespace

WriteError::WriteError(const std::filesystem::path& file, int error)
    : Error(UnableToWrite(file, error != 0 ? SystemErrorText(error) : ""))
{
}

WriteError::WriteError(const std::filesystem::path& file, std::string_view reason)
    : Error(UnableToWrite(file, reason))
{
}

StoppedWaitingError::StoppedWaitingError(const std::filesystem::path& file)
    : Error(Format(TrTool("sustabdyta laukiant, kol %1 kas nors skaitys"), file.string()))
{
}

bool FileSteps::Write(int fd, std::string_view bytes) const
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would otherwise be retried for ever.
        if (written == 0)
            errno = EIO;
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

const FileSteps& CurrentFileSteps() { return *g_steps; }

std::filesystem::path WrittenFile(const std::filesystem::path& file) { return Resolve(file).target; }

std::string TemporaryPrefix(const std::filesystem::path& target)
{
    const std::string name = target.filename().string();
    constexpr std::string_view kMark = ".tmp";
    if (1 + name.size() + kMark.size() + kDigits <= kMaxNameBytes)
        return "." + name + std::string(kMark);
    return "." + name.substr(0, kKeptNameBytes) + "~" + Fnv1aHex(name) + std::string(kMark);
}

FileReplacement::FileReplacement(const std::filesystem::path& file, bool waitForReader,
                                 const std::function<bool()>& stopped)
    : file_(file)
{
    const Resolution resolution = Resolve(file);
    target_ = resolution.target;
    struct stat info {};
    // A link into /proc may name no path at all ("pipe:[1234]"); the system follows it itself.
    const bool exists =
        ::stat(resolution.throughProc ? file_.c_str() : target_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        throw WriteError(file_, errno);
    if (exists && S_ISDIR(info.st_mode))
        throw WriteError(file_, EISDIR);
    // Renaming over a pipe or a device would replace the node itself, and a file behind one of
    // our own descriptors (/dev/stdout) is the caller's: both take the bytes as they come.
    if (exists && (!S_ISREG(info.st_mode) || resolution.throughProc)) {
        through_ = true;
        // An open that blocks until a reader comes could not be stopped: it is tried again.
        const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                          (S_ISREG(info.st_mode) ? O_APPEND : 0);
        for (;;) {
            handle_ = FileHandle(::open(file_.c_str(), flags));
            if (handle_.IsOpen())
                break;
            if (errno != ENXIO || !waitForReader)
                throw WriteError(file_, errno);
            if (stopped && stopped())
                throw StoppedWaitingError(file_);
            std::this_thread::sleep_for(kReaderPoll);
        }
        // Only the open may not wait; the writes take their time.
        ::fcntl(handle_.Get(), F_SETFL, ::fcntl(handle_.Get(), F_GETFL) & ~O_NONBLOCK);
        return;
    }
    replaces_ = exists;
    if (replaces_) {
        old_ = info;
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            throw WriteError(file_, errno);
        if (!ModeLetsWrite(info))
            throw WriteError(file_, EACCES);
    }
    RemoveStaleTemporaries(target_);
    // Created with the old mode, the temporary file never shows the contents to more readers.
    OpenTemporary(replaces_ ? mode_t(info.st_mode & 07777) : mode_t(0666));
}

FileReplacement::~FileReplacement()
{
    if (!named_.empty())
        ::unlink(named_.c_str());
}

void FileReplacement::OpenTemporary(mode_t mode)
{
    const std::filesystem::path folder = Folder(target_);
    if (g_steps->UnnamedTemporaries()) {
        handle_ = FileHandle(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        unnamed_ = handle_.IsOpen();
        if (unnamed_)
            return;
    }
    const std::string prefix = TemporaryPrefix(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = folder / (prefix + RandomDigits());
        // O_EXCL never follows a link planted at the name.
        handle_ = FileHandle(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (handle_.IsOpen()) {
            named_ = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw WriteError(file_, errno);
}

void FileReplacement::Write(std::string_view bytes)
{
    if (committed_ || failed_) {
        failed_ = true;
        throw WriteError(file_, ECANCELED);
    }
    errno = 0;
    if (!g_steps->Write(handle_.Get(), bytes)) {
        failed_ = true;
        throw WriteError(file_, errno);
    }
}

void FileReplacement::KeepOwnerAndMode()
{
    struct stat now {};
    if (::fstat(handle_.Get(), &now) != 0)
        throw WriteError(file_, errno);
    // Who owns the file must not change with a save; when that cannot be kept, nothing is saved.
    if ((now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) &&
        ::fchown(handle_.Get(), old_.st_uid, old_.st_gid) != 0)
        throw WriteError(file_, errno);
    // After the owner (which clears set-ID bits); the creation mode went through the umask.
    if (::fchmod(handle_.Get(), old_.st_mode & 07777) != 0)
        throw WriteError(file_, errno);
}

void FileReplacement::LinkTemporary()
{
    const std::filesystem::path folder = Folder(target_);
    const std::string prefix = TemporaryPrefix(target_);
    const std::string descriptor = "/proc/self/fd/" + std::to_string(handle_.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = folder / (prefix + RandomDigits());
        // The descriptor itself where the system lets us (it needs a privilege), else its /proc
        // name.
        if (::linkat(handle_.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno != EEXIST &&
             ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
            named_ = name;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw WriteError(file_, errno);
}

void FileReplacement::Commit(bool syncFolder)
{
    if (committed_ || failed_)
        throw WriteError(file_, ECANCELED);
    failed_ = true;  // until every step below has gone through
    if (through_) {
        if (!handle_.Close())
            throw WriteError(file_, errno);
        failed_ = false;
        committed_ = true;
        return;
    }
    // A full disk may show only at the flush or the close.
    errno = 0;
    if (!g_steps->Flush(handle_.Get()))
        throw WriteError(file_, errno);
    if (replaces_)
        KeepOwnerAndMode();
    if (unnamed_)
        LinkTemporary();
    if (!handle_.Close())
        throw WriteError(file_, errno);
    errno = 0;
    if (!g_steps->Rename(named_, target_))
        throw WriteError(file_, errno);
    named_.clear();
    failed_ = false;
    committed_ = true;

    // Makes the rename itself durable; the new contents are in place either way.
    if (!syncFolder)
        return;
    const FileHandle folder(::open(Folder(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    FileReplacement replacement(file);
    replacement.Write(bytes);
    replacement.Commit();
}

}  // namespace sodrava
