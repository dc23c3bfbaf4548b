/*
 * Runs a shell command under a forked keeper process and talks to it over descriptors. The
 * constructor makes the channels, forks, and becomes usable only after the keeper has sent the
 * shell's pid and no exec error has come. Waiting is cut into slices of kTick: WaitForExit
 * alternates Reap, which looks for the wait status, with Tick, which runs the hook and empties
 * standard error. End builds on those waits, going from closed input to SIGTERM to SIGKILL, and
 * remembers its result.
 */
#include "functions/ProgramProcess.h"

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#include "functions/ProcessScan.h"
#include "functions/ProgramKeeper.h"

namespace sodrava {

namespace {

using Clock = std::chrono::steady_clock;

// The text is cut back to this size only when it passes twice as much, so more than 32 KiB of new
// output lies between two costly erasures at the front.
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
    // F_DUPFD_CLOEXEC takes the lowest free number from 3 up and sets close-on-exec on the copy,
    // which plain F_DUPFD would leave clear.
    const int moved = ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0)
        ThrowErrno("fcntl");
    return FileHandle(moved);
}

struct FdPair {
    FileHandle ours;
    FileHandle theirs;
};

// `fds` is a reference, so it shows what the call in the first argument wrote, whatever order the
// arguments are evaluated in.
FdPair Checked(int created, const int (&fds)[2], const char* what)
{
    if (created != 0)
        ThrowErrno(what);
    // Both descriptors get an owner before AboveStdio runs, since it may throw on either.
    FileHandle first(fds[0]);
    FileHandle second(fds[1]);
    FdPair pair;
    pair.ours = AboveStdio(std::move(first));
    pair.theirs = AboveStdio(std::move(second));
    return pair;
}

// Sockets rather than pipes, because SetTimeout works through socket options.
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
    // 25 ms becomes 25000; tv_usec must stay under a million, so kTick must stay under a second.
    limit.tv_usec = static_cast<suseconds_t>(std::chrono::microseconds(kTick).count());
    if (::setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit) != 0)
        ThrowErrno("setsockopt");
}

// Reads one value the keeper or the shell wrote; false at the end of the pipe.
template <typename Value>
bool ReadValue(int fd, Value& value)
{
    for (;;) {
        const ssize_t n = ::read(fd, &value, sizeof value);
        if (n < 0 && errno == EINTR)
            continue;
        // A short read or an error other than EINTR also counts as no value.
        return n == static_cast<ssize_t>(sizeof value);
    }
}

// The pipe's write end is close-on-exec, so an exec that succeeds leaves no value here, which
// reads as 0.
int ReadReport(int fd)
{
    int error = 0;
    return ReadValue(fd, error) ? error : 0;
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
        // DrainStderr reads until nothing is left, which on a blocking pipe would hang.
        if (::fcntl(errorOutput.ours.Get(), F_SETFL, O_NONBLOCK) != 0)
            ThrowErrno("fcntl");
    }
    FdPair report = Pipe();
    FdPair keeperStatus = Pipe();
    // The limits apply to our sockets alone; the program's ends still block as usual.
    SetTimeout(input.ours.Get(), SO_SNDTIMEO);
    SetTimeout(output.ours.Get(), SO_RCVTIMEO);

    // Prepared before the fork, because the keeper may make async-signal-safe calls only and so
    // cannot allocate.
    std::string shell = "sh", option = "-c", text = command;
    char* argv[] = {shell.data(), option.data(), text.data(), nullptr};
    const ProgramChild child{argv, input.theirs.Get(), output.theirs.Get(),
                             errorOutput.theirs.Get(), report.theirs.Get()};
    const pid_t parent = ::getpid();
    const pid_t keeper = ::fork();
    if (keeper < 0)
        ThrowErrno("fork");
    if (keeper == 0)
        RunProgramKeeper(parent, child, keeperStatus.theirs.Get());

    keeper_ = keeper;
    // The inode has to be taken while we still hold the program's end. If fstat fails it stays 0,
    // and OutputLeftToShell then answers false.
    struct stat theirs {};
    if (::fstat(output.theirs.Get(), &theirs) == 0)
        outputSocket_ = theirs.st_ino;
    // Our copies of the child's ends must go before the reads below: while we held a write end
    // ourselves, a read could never see the end of the pipe and would block for good.
    input.theirs.Reset();
    output.theirs.Reset();
    errorOutput.theirs.Reset();
    report.theirs.Reset();
    keeperStatus.theirs.Reset();
    pid_t pid = -1;
    const bool started = ReadValue(keeperStatus.ours.Get(), pid);
    const int failure = ReadReport(report.ours.Get());
    if (!started || failure != 0) {
        // When no exec error was sent but the pid did not come either, EAGAIN stands in as the
        // reason.
        const int error = failure != 0 ? failure : EAGAIN;
        ::kill(keeper, kKeeperKill);
        // A constructor that throws gets no destructor call, so the keeper is reaped here or it
        // would stay a zombie.
        int status = 0;
        while (::waitpid(keeper, &status, 0) < 0 && errno == EINTR) {
        }
        throw std::system_error(error, std::generic_category(), "exec");
    }
    pid_ = pid;
    keeperStatus_ = std::move(keeperStatus.ours);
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
    // Emptied at each tick, or a program with much to say would block on a full pipe while we wait
    // for it.
    DrainStderr();
}

bool ProgramProcess::Reap(std::chrono::milliseconds timeout)
{
    if (status_)
        return true;
    // poll also reports a hang-up, so a keeper that dies without writing a status wakes it too. An
    // interrupted poll returns false like a timeout, and WaitForExit simply goes round again.
    pollfd exited{keeperStatus_.Get(), POLLIN, 0};
    const int ready = ::poll(&exited, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno != EINTR)
        ThrowErrno("poll");
    if (ready <= 0)
        return false;
    // The keeper sends the shell's status, then kills what the program left behind and exits.
    int status = 0;
    if (!ReadValue(keeperStatus_.Get(), status))
        status = SIGKILL;  // the keeper itself was killed: so was the shell, by its death signal
    status_ = status;
    ReapKeeper();
    return true;
}

bool ProgramProcess::OutputLeftToShell() const
{
    // After the exit the pid may belong to another process, so it is not looked up any more.
    return outputSocket_ != 0 && !status_ && sodrava::OutputLeftToShell(pid_, outputSocket_);
}

void ProgramProcess::SignalKeeper(int signal) const noexcept
{
    // Never kill(-1, ...): that would reach every process we may signal.
    if (keeper_ > 0)
        ::kill(keeper_, signal);
}

void ProgramProcess::ReapKeeper() noexcept
{
    if (keeper_ < 0)
        return;
    int status = 0;
    while (::waitpid(keeper_, &status, 0) < 0 && errno == EINTR) {
    }
    // Makes a second call harmless and keeps SignalKeeper from hitting a stranger that was given
    // the same pid.
    keeper_ = -1;
    keeperStatus_.Reset();
}

bool ProgramProcess::WaitForExit(std::chrono::milliseconds timeout, bool untilStopped)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - Clock::now());
        // The lower bound matters: poll takes a negative timeout as no limit at all. A timeout of
        // 0 still gives one look and one tick.
        if (Reap(std::clamp(left, std::chrono::milliseconds(0), kTick)))
            return true;
        Tick();
        if (Clock::now() >= deadline || (untilStopped && wait_.Stopped()))
            return false;
    }
}

ProgramEnd ProgramProcess::End() noexcept
{
    // The destructor calls End again after an explicit call; it then gets the stored answer and
    // sends no signals.
    if (end_)
        return *end_;
    input_.Reset();
    ProgramEnd end = ProgramEnd::Exited;
    try {
        // Only this first grace is cut short by a stop request; the wait after SIGTERM runs its
        // full time.
        if (!WaitForExit(times_.exitGrace, true)) {
            end = ProgramEnd::Terminated;
            SignalKeeper(kKeeperTerminate);
            if (!WaitForExit(times_.termGrace)) {
                end = ProgramEnd::Killed;
                SignalKeeper(kKeeperKill);
                while (!WaitForExit(kTick)) {
                }
            }
        }
        // A successful Reap returns before the next Tick, so the last error lines are collected
        // here.
        DrainStderr();
    } catch (...) {
        // A tick that throws or a failing poll: the program still must not outlive us.
        if (!status_) {
            SignalKeeper(kKeeperKill);
            // Set by hand because no status was read; with it Reap returns at once and does not
            // poll the pipe that ReapKeeper closes.
            status_ = SIGKILL;
            ReapKeeper();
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
            // EAGAIN means empty for now and keeps the pipe open. The end of the pipe or a real
            // error closes it, and later calls do nothing.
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
    // For "a\nb\nc" and 2 lines, start goes 5, 3, 1 and the text from 2 on is "b\nc". A start of 0
    // is treated apart because start - 1 would wrap round and search the whole text again.
    for (int k = 0; k < lines && start != std::string_view::npos; ++k)
        start = start == 0 ? std::string_view::npos : text.rfind('\n', start - 1);
    return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

}  // namespace sodrava
