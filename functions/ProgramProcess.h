#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

#include "app/StopRequest.h"
#include "numerics/FileHandle.h"

namespace sodrava {

// What a wait for an external program obeys: a hook called every few tens of milliseconds (the
// desktop repaints there) and the run's stop request.
struct ProgramWait {
    std::function<void()> tick;
    const StopRequest* stop = nullptr;

    bool Stopped() const { return stop && stop->Requested(); }
};

// How a program's end is enforced once its input is closed.
struct ProgramEndTimes {
    std::chrono::milliseconds exitGrace{5000};  // to exit by itself
    std::chrono::milliseconds termGrace{2000};  // after SIGTERM, before SIGKILL
};

inline constexpr std::chrono::milliseconds kTick{25};

enum class ProgramEnd { Exited, Terminated, Killed };

// `/bin/sh -c COMMAND` in the current folder, in its own process group, its input and output
// sockets that only this object holds, started by a keeper process (ProgramKeeper.h) to which
// every process the program starts comes back, whatever its group or session. It dies with the
// thread that started it, and the destructor ends it: input closed, the grace to exit, then
// SIGTERM to its group, then SIGKILL; once the shell has exited, every process it left is
// killed. No signal handler, no process-wide state: several may run on several threads.
class ProgramProcess {
public:
    // Standard error goes to ours, or into a pipe whose last lines StderrTail gives.
    // Throws std::system_error when the process cannot be made.
    ProgramProcess(const std::string& command, bool collectStderr, ProgramWait wait,
                   ProgramEndTimes times);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }  // also its process group
    // Our ends of its standard input (-1 once closed) and output; blocking calls on them return
    // after kTick at the latest, so a wait can call the tick.
    int Input() const { return input_.Get(); }
    int Output() const { return output_.Get(); }
    // Whether the program closed its output while the shell that started it still holds it.
    bool OutputLeftToShell() const;

    // Whether it has exited (then reaped, its group cleared); waits at most `timeout` (or until a
    // stop is requested), calling the tick meanwhile.
    bool WaitForExit(std::chrono::milliseconds timeout, bool untilStopped = false);
    // The wait status once it has exited.
    std::optional<int> Status() const { return status_; }

    // From now on its waits call no hook and obey `stop` only.
    void ReplaceWait(const StopRequest* stop) { wait_ = {{}, stop}; }

    // Closes its input and enforces the end; returns how it ended. Idempotent.
    ProgramEnd End() noexcept;

    // Reads what its standard error holds now (collecting only).
    void DrainStderr();
    // The last lines of its standard error, without the final newline (collecting only).
    std::string StderrTail(int lines) const;

private:
    bool Reap(std::chrono::milliseconds timeout);
    void SignalKeeper(int signal) const noexcept;
    void ReapKeeper() noexcept;
    void Tick();

    ProgramWait wait_;
    ProgramEndTimes times_;
    pid_t pid_ = -1;
    pid_t keeper_ = -1;
    FileHandle keeperStatus_;  // the shell's pid, then its wait status
    FileHandle input_;
    FileHandle output_;
    ino_t outputSocket_ = 0;  // the program's end of its output
    FileHandle stderr_;
    std::optional<int> status_;
    std::optional<ProgramEnd> end_;
    std::string stderrText_;
};

}  // namespace sodrava
