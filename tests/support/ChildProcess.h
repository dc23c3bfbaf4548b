#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sodrava::test {

// A child process of a test; killed on the way out if it is still running.
class Child {
public:
    // Its output is dropped; its error output and the descriptors of this process stay open.
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // The wait status once the process has ended within the time given.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    void Terminate();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// This process's environment with the given "NAME=value" entries replacing or added.
std::vector<std::string> Environment(const std::vector<std::string>& replaced);

// An X server of the test's own (Xvfb, 1024x768, 24 bits), ended with the object.
class XvfbServer {
public:
    XvfbServer();
    // ":N", or empty when Xvfb is missing or did not start.
    const std::string& Display() const { return display_; }

private:
    std::optional<Child> server_;
    std::string display_;
};

// This process's toolkit on `server`, its settings and runtime files in `home`, for a
// QApplication made afterwards.
void UseXServer(const XvfbServer& server, const std::filesystem::path& home);

}  // namespace sodrava::test
