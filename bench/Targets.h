#pragma once
#include <benchmark/benchmark.h>

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sodrava::bench {

// What one case measured: real time per iteration and its counters, from the median of its
// repetitions when it has several.
struct Measurement {
    double seconds = 0.0;
    std::map<std::string, double> counters;
    bool median = false;
};
using Measurements = std::map<std::string, Measurement>;

// The usual console output, keeping every case's figures for the table of targets.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    const Measurements& Recorded() const { return recorded_; }

private:
    Measurements recorded_;
};

// One table: each target with its ratio from this run and pass or fail, then the figures that
// have no target.
void PrintTargets(std::ostream& out, const Measurements& measured);

}  // namespace sodrava::bench
