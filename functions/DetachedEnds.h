#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "app/StopRequest.h"
#include "functions/RunObjective.h"

namespace sodrava {

// The objectives of runs that are over, each ended on a thread of its own: a program's end
// sequence (input closed, its grace, SIGTERM, SIGKILL) then follows the run's message at once and
// needs neither the run's window nor its thread's time.
class DetachedEnds {
public:
    DetachedEnds() = default;
    // Hurries the ends still under way, as a stop during them would, and waits for them.
    ~DetachedEnds();
    DetachedEnds(const DetachedEnds&) = delete;
    DetachedEnds& operator=(const DetachedEnds&) = delete;

    // Ends `objective` (may be null) apart from its run; called on the run's thread.
    void Add(std::unique_ptr<RunObjective> objective);

private:
    struct Ending {
        std::shared_ptr<std::atomic<bool>> done;
        std::jthread thread;
    };

    StopRequest hurry_;
    std::vector<Ending> endings_;
};

}  // namespace sodrava
