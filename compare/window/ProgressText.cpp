/*
 * Turns a comparison's counters into a pace, an estimate of the time left and one status line that
 * leaves out each figure not yet known.
 */
#include "compare/window/ProgressText.h"

#include <cmath>
#include <cstdio>

#include "language/Tr.h"

namespace sodrava {

double ComparisonProgress::TrialsPerSecond() const
{
    return seconds > 0.0 ? double(trials) / seconds : 0.0;
}

double ComparisonProgress::SecondsLeft() const
{
    if (done <= 0 || seconds <= 0.0)
        return -1.0;
    // With 30 of 120 units of work done in 10 s, this gives 10 * 90 / 30 = 30 s.
    if (work > 0.0 && totalWork >= work)
        return seconds * (totalWork - work) / work;
    return seconds * double(total - done) / double(done);
}

std::string ProgressText(const ComparisonProgress& progress)
{
    std::string text = Format(Tr("%1 iš %2 darbų"), progress.done, progress.total);
    if (progress.trials > 0 && progress.seconds > 0.0)
        text += Format(Tr(" · %1 bandymų/s"), std::llround(progress.TrialsPerSecond()));
    const double left = progress.SecondsLeft();
    if (progress.running && left >= 0.0 && progress.done < progress.total) {
        // Rounded up, so 64.2 s reads "1:05"; minutes are not split into hours, so 3700 s reads
        // "61:40".
        const long long whole = std::llround(std::ceil(left));
        char clock[32];
        std::snprintf(clock, sizeof clock, "%lld:%02lld", whole / 60, whole % 60);
        text += Format(Tr(" · liko %1"), clock);
    }
    return text;
}

}  // namespace sodrava
