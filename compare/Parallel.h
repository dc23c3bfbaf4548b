#pragma once
#include <cstddef>
#include <functional>

namespace sodrava::compare {

// The CPUs the calling thread may run on (taskset, a batch system's share), not the machine's:
// the default number of workers.
int UsableCpus();

// The threads of the work beside the runs, files and figures: the usable CPUs, at most 8.
std::size_t DefaultThreads();

// Calls `work` for 0..count-1 on up to `threads` threads (0: DefaultThreads()), the calling one
// among them. After an error no step starts; the first error is thrown again.
void InParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                std::size_t threads = 0);

}  // namespace sodrava::compare
