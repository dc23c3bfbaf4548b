/*
 * Starts and ends child processes for tests, and builds a private X server on top of that. Child
 * spawns in its constructor, and status_ is filled once Wait has reaped the process. XvfbServer
 * learns its display number through a pipe, and UseXServer passes it on through this process's
 * environment variables.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace sodrava::test {

using namespace std::chrono_literals;

Child::Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    // The pointers borrow the caller's strings, which outlive the spawn call, and both arrays need
    // a closing null. The first argument must be a path, as posix_spawn does not search PATH.
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

Child::~Child()
{
    // A reaped pid may already belong to another process, so only an uncollected child is killed;
    // waitpid then clears its zombie.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> Child::Wait(std::chrono::milliseconds limit)
{
    // Polls in steps of 50 ms: a limit of 100 ms checks at 0, 50 and 100, and a zero limit checks
    // once.
    for (auto waited = 0ms; !status_ && waited <= limit; waited += 50ms) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        else if (waited < limit)
            std::this_thread::sleep_for(50ms);
    }
    return status_;
}

void Child::Terminate()
{
    if (!status_)
        kill(pid_, SIGTERM);
    // A child that outlasts this is left to the destructor's SIGKILL.
    Wait(5s);
}

std::vector<std::string> Environment(const std::vector<std::string>& replaced)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool keep = true;
        for (const std::string& r : replaced)
            keep = keep && r.substr(0, r.find('=')) != name;
        if (keep)
            result.push_back(text);
    }
    result.insert(result.end(), replaced.begin(), replaced.end());
    return result;
}

XvfbServer::XvfbServer()
{
    const char* xvfb = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(xvfb))
        return;
    int ready[2];
    if (pipe(ready) != 0)
        return;
    // Xvfb picks a free display itself and writes its number and a newline to the inherited
    // descriptor.
    server_.emplace(std::vector<std::string>{xvfb, "-displayfd", std::to_string(ready[1]),
                                             "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                    Environment({}));
    // With this end still open here, read would never see end of file if Xvfb exited without
    // writing, and the loop below would hang.
    close(ready[1]);
    std::string number;
    for (char ch; server_->Started() && read(ready[0], &ch, 1) == 1 && ch != '\n';)
        number += ch;
    close(ready[0]);
    if (!number.empty())
        display_ = ":" + number;
}

void UseXServer(const XvfbServer& server, const std::filesystem::path& home)
{
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
}

}  // namespace sodrava::test
