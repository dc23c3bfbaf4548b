#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace sodrava::test {

// Starts the built batch tool with standard input from /dev/null and standard output and error
// into the given files; the process id, or -1.
pid_t SpawnBatchTool(const std::vector<std::string>& arguments, const std::filesystem::path& out,
                     const std::filesystem::path& err);

// Waits for the process; its wait status.
int WaitStatus(pid_t pid);

}  // namespace sodrava::test
