#pragma once
#include <chrono>
#include <iosfwd>

namespace sodrava {

// A progress line on a terminal, shown once a run has lasted `delay` and redrawn at most every
// `interval`; Clear removes it so that other lines can be written.
class ProgressBar {
public:
    ProgressBar(std::ostream& terminal, std::chrono::milliseconds delay,
                std::chrono::milliseconds interval);
    void Start(int total);
    void Update(int done);
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& terminal_;
    std::chrono::milliseconds delay_;
    std::chrono::milliseconds interval_;
    Clock::time_point start_{};
    Clock::time_point lastDrawn_{};
    int total_ = 0;
    bool shown_ = false;
};

}  // namespace sodrava
