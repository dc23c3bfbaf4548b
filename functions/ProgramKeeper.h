#pragma once
#include <csignal>
#include <sys/types.h>

namespace sodrava {

// The descriptors and arguments of the program's shell, as the keeper hands them on.
struct ProgramChild {
    char* const* argv;  // "sh", "-c", COMMAND
    int input;
    int output;
    int errorOutput;  // -1: ours
    int report;       // the errno of a failed exec
};

// What the keeper is told by the process that started it.
inline constexpr int kKeeperTerminate = SIGUSR1;  // SIGTERM to the program's group
inline constexpr int kKeeperKill = SIGUSR2;       // SIGKILL to every process of the program

// The process between a run and its program, in a group of its own: a child subreaper, so that
// whatever the program starts, in any group or session, comes back to it once its parent is
// gone. It starts the shell in a new group and writes that pid to `status`, then, once the shell
// has exited, its wait status. When the shell has exited, when kKeeperKill comes or when the
// thread that started it dies, it kills every process left and exits once none is. Runs between
// fork and _exit: async-signal-safe calls only.
[[noreturn]] void RunProgramKeeper(pid_t parent, const ProgramChild& child, int status);

}  // namespace sodrava
