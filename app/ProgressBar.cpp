/*
 * Draws a one-line percentage that overwrites itself: Start sets the total and the clock, Update
 * redraws when due, Clear blanks the line.
 */
#include "app/ProgressBar.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "language/Tr.h"

namespace sodrava {

ProgressBar::ProgressBar(std::ostream& terminal, std::chrono::milliseconds delay,
                         std::chrono::milliseconds interval)
    : terminal_(terminal), delay_(delay), interval_(interval)
{
}

void ProgressBar::Start(int total)
{
    total_ = total;
    start_ = Clock::now();
}

void ProgressBar::Update(int done)
{
    if (total_ <= 0)
        return;
    const Clock::time_point now = Clock::now();
    // The interval counts only while a line is shown, so the first Update after Clear redraws at
    // once.
    if (now - start_ < delay_ || (shown_ && now - lastDrawn_ < interval_))
        return;
    // Multiplied as long long to avoid int overflow; 7 of 9 gives 700 / 9 = 77.
    const int percent = static_cast<int>(100LL * std::clamp(done, 0, total_) / total_);
    terminal_ << '\r' << Format(TrTool("sodrava-batch: %1/%2 bandymų (%3%)"), done, total_, percent)
              << std::flush;
    shown_ = true;
    lastDrawn_ = now;
}

void ProgressBar::Clear()
{
    if (!shown_)
        return;
    terminal_ << '\r' << std::string(72, ' ') << '\r' << std::flush;
    shown_ = false;
}

}  // namespace sodrava
