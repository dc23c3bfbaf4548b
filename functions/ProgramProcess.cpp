#include "functions/ProgramProcess.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace sodrava {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kStderrKept = 32 * 1024;

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Descriptors 0 to 2 may be closed in our process; the child's ends must not land on them.
FileHandle AboveStdio(FileHandle fd)
{
    if (fd.Get() > 2)
        return fd;
    const int moved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0)
        ThrowErrno("fcntl");
    return FileHandle(moved);
}

struct FdPair {
    FileHandle ours;
    FileHandle theirs;
};

FdPair Checked(int created, const int (&fds)[2], const char* what)
{
    if (created != 0)
        ThrowErrno(what);
    FileHandle first(fds[0]);
    FileHandle second(fds[1]);
    FdPair pair;
    pair.ours = AboveStdio(std::move(first));
    pair.theirs = AboveStdio(std::move(second));
    return pair;
}

FdPair SocketPair()
{
    int fds[2];
    return Checked(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), fds, "socketpair");
}

// ours: the read end.
FdPair Pipe()
{
    int fds[2];
    return Checked(::pipe2(fds, O_CLOEXEC), fds, "pipe2");
}

void SetTimeout(int fd, int option)
{
    timeval limit{};
    limit.tv_usec = static_cast<suseconds_t>(std::chrono::microseconds(kTick).count());
    if (::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) != 0)
        ThrowErrno("setsockopt");
}

void Report(int report)
{
    const int error = errno;
    static_cast<void>(::write(report, &error, sizeof error));
    ::_exit(127);
}

// Between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeProgram(pid_t parent, char* const* argv, int input, int output,
                                int errorOutput, int report)
{
    ::setpgid(0, 0);
    // Dies with the thread that started it; gone already if that died before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
    if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
        (errorOutput >= 0 && ::dup2(errorOutput, 2) < 0))
        Report(report);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, nullptr);
    ::sigaction(SIGXFSZ, &byDefault, nullptr);
    // Whatever our process holds open without close-on-exec stays out of the program.
    CloseOnExecFrom(3);
    ::execve("/bin/sh", argv, environ);
    Report(report);
    ::_exit(127);
}

int ReadReport(int fd)
{
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, &error, sizeof error);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(sizeof error) ? error : 0;
    }
}

}  // namespace

ProgramProcess::ProgramProcess(const std::string& command, bool collectStderr, ProgramWait wait,
                               ProgramEndTimes times)
    : wait_(std::move(wait)), times_(times)
{
    FdPair input = SocketPair();
    FdPair output = SocketPair();
    FdPair errorOutput;
    if (collectStderr) {
        errorOutput = Pipe();
        if (::fcntl(errorOutput.ours.Get(), F_SETFL, O_NONBLOCK) != 0)
            ThrowErrno("fcntl");
    }
    FdPair report = Pipe();
    SetTimeout(input.ours.Get(), SO_SNDTIMEO);
    SetTimeout(output.ours.Get(), SO_RCVTIMEO);

    std::string shell = "sh", option = "-c", text = command;
    char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        ThrowErrno("fork");
    if (pid == 0)
        BecomeProgram(parent, argv, input.theirs.Get(), output.theirs.Get(),
                      errorOutput.theirs.Get(), report.theirs.Get());

    pid_ = pid;
    ::setpgid(pid, pid);  // so that the group exists before the child gets to it
    input.theirs.Reset();
    output.theirs.Reset();
    errorOutput.theirs.Reset();
    report.theirs.Reset();
    const int failure = ReadReport(report.ours.Get());
    const int pidfd = failure == 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    if (pidfd < 0) {
        const int error = failure != 0 ? failure : errno;
        ::kill(-pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        throw std::system_error(error, std::generic_category(), "exec");
    }
    pidfd_.Reset(pidfd);
    input_ = std::move(input.ours);
    output_ = std::move(output.ours);
    stderr_ = std::move(errorOutput.ours);
}

ProgramProcess::~ProgramProcess()
{
    End();
}

void ProgramProcess::Tick()
{
    if (wait_.tick) {
        // A wait may lie inside a trial's checked arithmetic: what the hook raises is not ours.
        fexcept_t flags;
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        wait_.tick();
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    }
    DrainStderr();
}

bool ProgramProcess::Reap(std::chrono::milliseconds timeout)
{
    if (status_)
        return true;
    pollfd exited{pidfd_.Get(), POLLIN, 0};
    const int ready = ::poll(&exited, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno != EINTR)
        ThrowErrno("poll");
    if (ready <= 0)
        return false;
    // The leader is a zombie and still holds the group's number: what it left behind goes first.
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR)
            ThrowErrno("waitpid");
    }
    status_ = status;
    pidfd_.Reset();
    return true;
}

bool ProgramProcess::WaitForExit(std::chrono::milliseconds timeout, bool untilStopped)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - Clock::now());
        if (Reap(std::clamp(left, std::chrono::milliseconds(0), kTick)))
            return true;
        Tick();
        if (Clock::now() >= deadline || (untilStopped && wait_.Stopped()))
            return false;
    }
}

ProgramEnd ProgramProcess::End() noexcept
{
    if (end_)
        return *end_;
    input_.Reset();
    ProgramEnd end = ProgramEnd::Exited;
    try {
        if (!WaitForExit(times_.exitGrace, true)) {
            end = ProgramEnd::Terminated;
            ::kill(-pid_, SIGTERM);
            if (!WaitForExit(times_.termGrace)) {
                end = ProgramEnd::Killed;
                ::kill(-pid_, SIGKILL);
                while (!WaitForExit(kTick)) {
                }
            }
        }
        DrainStderr();
    } catch (...) {
        // A tick that throws or a failing poll: the program still must not outlive us.
        if (!status_) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            status_ = status;
        }
    }
    end_ = end;
    return end;
}

void ProgramProcess::DrainStderr()
{
    char buffer[4096];
    while (stderr_.Get() >= 0) {
        const ssize_t n = ::read(stderr_.Get(), buffer, sizeof buffer);
        if (n > 0) {
            stderrText_.append(buffer, static_cast<std::size_t>(n));
            if (stderrText_.size() > 2 * kStderrKept)
                stderrText_.erase(0, stderrText_.size() - kStderrKept);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                stderr_.Reset();
            return;
        }
    }
}

std::string ProgramProcess::StderrTail(int lines) const
{
    if (lines <= 0)
        return {};
    std::string_view text = stderrText_;
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    // Back to the newline before the first line kept, or to the start.
    std::size_t start = text.size();
    for (int k = 0; k < lines && start != std::string_view::npos; ++k)
        start = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace sodrava
