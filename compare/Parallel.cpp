#include "compare/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sodrava::compare {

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
                next = count;
            }
        }
    };
    if (threads == 0)
        threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    {
        std::vector<std::jthread> pool;
        for (std::size_t t = 1; t < std::min(threads, count); ++t)
            pool.emplace_back(steps);
        steps();
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace sodrava::compare
