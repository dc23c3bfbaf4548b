#pragma once
#include <atomic>

namespace sodrava {

class StopRequest {  // set from another thread or a signal handler; a run polls it between trials
public:
    void Request() noexcept { requested_.store(true); }
    bool Requested() const noexcept { return requested_.load(); }
    void Reset() noexcept { requested_.store(false); }

private:
    std::atomic<bool> requested_{false};
};

}  // namespace sodrava
