#include "functions/ProgramKeeper.h"

#include <cerrno>
#include <ctime>
#include <initializer_list>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "numerics/FileHandle.h"

extern char** environ;

namespace sodrava {

namespace {

// How often the keeper looks again for processes to kill while some are still dying.
constexpr int kRescanMilliseconds = 20;

void WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void Report(int report)
{
    const int error = errno;
    WriteAll(report, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void BecomeShell(pid_t keeper, const ProgramChild& child)
{
    ::setpgid(0, 0);
    // Dies with its keeper; gone already if that died before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != keeper)
        ::_exit(127);
    if (::dup2(child.input, 0) < 0 || ::dup2(child.output, 1) < 0 ||
        (child.errorOutput >= 0 && ::dup2(child.errorOutput, 2) < 0))
        Report(child.report);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &byDefault, nullptr);
    ::sigaction(SIGXFSZ, &byDefault, nullptr);
    // Whatever our process holds open without close-on-exec stays out of the program.
    CloseOnExecFrom(3);
    ::execve("/bin/sh", child.argv, environ);
    Report(child.report);
}

// Every descriptor from `first` up closed: the keeper never execs, so close-on-exec does not
// keep the run's other descriptors (another program's sockets) out of it.
void CloseFrom(int first)
{
    if (::syscall(SYS_close_range, static_cast<unsigned>(first), ~0U, 0) == 0)
        return;
    rlimit limit{};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > (1 << 20)
                            ? (1 << 20)
                            : limit.rlim_cur;
    for (int fd = first; static_cast<rlim_t>(fd) < last; ++fd)
        ::close(fd);
}

// Signals every child of the keeper and the group each may lead: orphans of the program, which
// the kernel hands to the keeper as their subreaper.
void SignalChildren(int signal)
{
    char path[64] = "/proc/self/task/";
    std::size_t at = 16;
    char digits[16];
    int count = 0;
    for (pid_t self = ::getpid(); self > 0; self /= 10)
        digits[count++] = static_cast<char>('0' + self % 10);
    while (count > 0)
        path[at++] = digits[--count];
    const char tail[] = "/children";
    for (const char c : tail)
        path[at++] = c;

    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char buffer[4096];
    pid_t pid = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] >= '0' && buffer[i] <= '9') {
                pid = pid * 10 + (buffer[i] - '0');
            } else if (pid > 0) {
                ::kill(-pid, signal);
                ::kill(pid, signal);
                pid = 0;
            }
        }
    }
    if (pid > 0) {
        ::kill(-pid, signal);
        ::kill(pid, signal);
    }
    ::close(fd);
}

}  // namespace

void RunProgramKeeper(pid_t parent, const ProgramChild& child, int status)
{
    // A group of its own, so that the signals meant for the program's group never reach it.
    ::setpgid(0, 0);
    // The thread that started it dies: the program goes with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A status written after the run's process is gone must not end the keeper.
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignored, nullptr);
    sigset_t handled;
    ::sigemptyset(&handled);
    for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, kKeeperTerminate, kKeeperKill})
        ::sigaddset(&handled, signal);
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);

    const pid_t keeper = ::getpid();
    const pid_t shell = ::fork();
    if (shell < 0)
        Report(child.report);
    if (shell == 0)
        BecomeShell(keeper, child);
    ::setpgid(shell, shell);  // so that the group exists before anyone signals it
    WriteAll(status, &shell, sizeof shell);

    // Only the status pipe is kept.
    if (status != 3) {
        ::dup2(status, 3);
        status = 3;
    }
    CloseFrom(4);

    bool ending = false;
    bool shellRunning = true;
    for (;;) {
        int waitStatus = 0;
        pid_t reaped = 0;
        while ((reaped = ::waitpid(-1, &waitStatus, WNOHANG)) > 0) {
            if (reaped != shell)
                continue;
            shellRunning = false;
            ending = true;
            WriteAll(status, &waitStatus, sizeof waitStatus);
        }
        if (reaped < 0 && errno == ECHILD)
            ::_exit(0);
        if (ending) {
            ::kill(-shell, SIGKILL);
            SignalChildren(SIGKILL);
        }

        // SIGCHLD wakes it as well; a dying process that leaves orphans behind brings more.
        const timespec wait{ending ? 0 : 1, ending ? kRescanMilliseconds * 1000000L : 0};
        const int signal = ::sigtimedwait(&handled, nullptr, &wait);
        if (signal == kKeeperTerminate && shellRunning)
            ::kill(-shell, SIGTERM);
        else if (signal > 0 && signal != SIGCHLD && signal != kKeeperTerminate)
            ending = true;
    }
}

}  // namespace sodrava
