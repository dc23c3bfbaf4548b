/*
 * Answers from /proc whether a shell is the last visible holder of a socket while a child of it
 * still runs. The walk compares each process's descriptors with the socket's link text, and one
 * other holder settles the answer as no. The result is a snapshot, since processes may come and go
 * meanwhile.
 */
#include "functions/ProcessScan.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace sodrava {

namespace {

// The parent of a process from /proc/PID/stat, whose command name may hold blanks and
// parentheses; -1 when it is gone.
pid_t ParentOf(const std::string& pid)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The last parenthesis ends the name: in "12 (a) b) S 7" it is at 8, and the parent starts at
    // 8 + 4 = 12.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 4 >= text.size())
        return -1;
    // ") S PPID ..."
    return static_cast<pid_t>(std::strtol(text.c_str() + close + 4, nullptr, 10));
}

bool Holds(const std::string& pid, const std::string& link)
{
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* fds = ::opendir(folder.c_str());
    if (!fds)
        return false;
    bool holds = false;
    char target[64];
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string fd = folder + "/" + entry->d_name;
        const ssize_t n = ::readlink(fd.c_str(), target, sizeof target);
        // readlink adds no terminating zero, so exactly n characters are compared.
        if (n > 0 && link.compare(0, std::string::npos, target, std::size_t(n)) == 0) {
            holds = true;
            break;
        }
    }
    ::closedir(fds);
    return holds;
}

}  // namespace

bool OutputLeftToShell(pid_t shell, ino_t socket)
{
    const std::string link = "socket:[" + std::to_string(socket) + "]";
    const std::string shellPid = std::to_string(shell);
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool child = false;
    bool other = false;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string pid = entry->d_name;
        // The shell is left out here, or it would count as another holder.
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == shellPid)
            continue;
        if (Holds(pid, link)) {
            other = true;
            break;
        }
        // A child alone does not end the walk: a later process may still hold the socket.
        child = child || ParentOf(pid) == shell;
    }
    ::closedir(proc);
    return child && !other && Holds(shellPid, link);
}

}  // namespace sodrava
