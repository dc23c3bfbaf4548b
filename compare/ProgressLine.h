#pragma once
#include <chrono>
#include <iosfwd>

namespace sodrava::compare {

// The progress of a comparison on stderr: on a terminal one line redrawn in place (percent, jobs
// done of total, trials per second, time left), elsewhere one line at each tenth.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, bool terminal, int total);
    void Update(int done, long long trials);
    // Ends the line on a terminal, so that what follows starts on its own line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool terminal_;
    int total_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_{};
    int lastTenth_ = 0;
    bool shown_ = false;
};

}  // namespace sodrava::compare
