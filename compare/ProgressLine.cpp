#include "compare/ProgressLine.h"
#include "language/Tr.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace sodrava::compare {

ProgressLine::ProgressLine(std::ostream& err, bool terminal, int total)
    : err_(err), terminal_(terminal), total_(total)
{
}

void ProgressLine::Update(int done, long long trials)
{
    if (total_ <= 0)
        return;
    const Clock::time_point now = Clock::now();
    const int tenth = static_cast<int>(10LL * done / total_);
    if (terminal_ ? (shown_ && done < total_ && now - lastDrawn_ < std::chrono::milliseconds(200))
                  : tenth <= lastTenth_)
        return;
    lastDrawn_ = now;
    lastTenth_ = tenth;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(trials) / seconds : 0.0;
    const long left =
        done > 0 ? static_cast<long>(seconds * (total_ - done) / done + 0.5) : 0;
    char percent[16], pace[48], clock[48];
    std::snprintf(percent, sizeof percent, "%3d", static_cast<int>(100LL * done / total_));
    std::snprintf(pace, sizeof pace, "%.0f", rate);
    std::snprintf(clock, sizeof clock, "%ld:%02ld", left / 60, left % 60);
    const std::string text =
        Format(Tr("%1%  %2/%3 darbų  %4 bandymų/s  liko %5"), percent, done, total_, pace, clock);
    if (terminal_)
        err_ << '\r' << text << "\x1b[K" << std::flush;
    else
        err_ << text << '\n' << std::flush;
    shown_ = true;
}

void ProgressLine::Finish()
{
    if (terminal_ && shown_)
        err_ << '\n' << std::flush;
    shown_ = false;
}

}  // namespace sodrava::compare
