#pragma once
#include <string>

namespace sodrava {

// Where a comparison stands: jobs done of all, trials made by the finished jobs, seconds since
// the start, and whether more jobs are still to come.
struct ComparisonProgress {
    int done = 0;
    int total = 0;
    long long trials = 0;
    double seconds = 0.0;
    bool running = true;
    // The expected trials of the finished jobs and of all: a heavy job left weighs its size.
    double work = 0.0;
    double totalWork = 0.0;

    double TrialsPerSecond() const;
    // Seconds until the last job ends at the pace so far, by work where it is known, else by
    // jobs; negative while nothing is known.
    double SecondsLeft() const;
};

// "12 iš 40 darbų · 3456 bandymų/s · liko 1:05"; the pace and time left once they are known, the
// time left only while the comparison runs.
std::string ProgressText(const ComparisonProgress& progress);

}  // namespace sodrava
