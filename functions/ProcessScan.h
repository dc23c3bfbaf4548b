#pragma once
#include <sys/types.h>

namespace sodrava {

// Whether, of all processes we may look at, only `shell` holds the socket `socket` (an inode)
// open while a child of the shell still runs: the program the shell started closed its output,
// and the shell, waiting for it, keeps the socket from ending.
bool OutputLeftToShell(pid_t shell, ino_t socket);

}  // namespace sodrava
