#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "contours/Slice.h"

namespace sodrava {

// One grid evaluated on a thread of its own, with an objective of its own built there: nothing
// is shared with the run, so the run's trials, counts and trace never see the grid. The owner
// polls Ready; the job is stopped and joined when it goes.
class SliceJob {
public:
    SliceJob(FunctionSettings function, Method method, SlicePlane plane);
    ~SliceJob();
    SliceJob(const SliceJob&) = delete;
    SliceJob& operator=(const SliceJob&) = delete;

    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    // Once Ready: the grid, or none when the function could not be built (Failure says why).
    std::optional<SliceGrid>& Grid() { return grid_; }
    const std::string& Failure() const { return failure_; }

private:
    std::optional<SliceGrid> grid_;
    std::string failure_;
    std::atomic<bool> ready_{false};
    StopRequest programStop_;  // a program's wait ends with the job
    std::jthread thread_;      // last: it goes first, before what it writes
};

}  // namespace sodrava
