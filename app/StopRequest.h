#pragma once
#include <atomic>

namespace sodrava {

class StopRequest {  // set from another thread or a signal handler; a run polls it between trials
public:
    void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    // Polled once per trial: a relaxed load costs no more than a plain read.
    bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }
    void Reset() noexcept { requested_.store(false, std::memory_order_relaxed); }

private:
    // Only a lock-free atomic may be stored to from a signal handler.
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> requested_{false};
};

}  // namespace sodrava
