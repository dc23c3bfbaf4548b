/*
 * Runs numbered steps on threads that draw their index from one atomic counter, and derives the
 * default number of threads from the CPUs allowed to the caller. The calling thread works too, so
 * the pool holds one fewer.
 */
#include "compare/Parallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sodrava::compare {

int UsableCpus()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::size_t DefaultThreads() { return std::size_t(std::clamp(UsableCpus(), 1, 8)); }

void InParallel(std::size_t count, const std::function<void(std::size_t)>& work,
                std::size_t threads)
{
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex mutex;
    const auto steps = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                // Moves the counter to the end, so that no further index is drawn; steps already
                // running finish.
                next = count;
            }
        }
    };
    if (threads == 0)
        threads = DefaultThreads();
    {
        // The threads join when this block ends, so `failure` can be read below without the lock.
        std::vector<std::jthread> pool;
        for (std::size_t t = 1; t < std::min(threads, count); ++t)
            pool.emplace_back(steps);
        steps();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace sodrava::compare
