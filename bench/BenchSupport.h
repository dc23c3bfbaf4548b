#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Progress.h"
#include "params/ProfileFile.h"

namespace sodrava::bench {

// A results window that shows nothing: what a run costs beyond its trials is then the core's.
class NullView : public ProgressView {
public:
    void BeginRun(Method) override {}
    void ReportCurrent(double, const double*, int) override {}
    void ReportBest(double, const double*, int) override {}
    void ShowCurrentValue(double) override {}
    void Isvesk_Reiksme(const double*, int, int) override {}
    void Isvesk_Min_Reiksme(const double*, int, int) override {}
    void Isvesk_XProj(const double*, const double*, const double*, int, int) override {}
    void ComboBox1Change() override {}
};

// The suite's own folder for settings and pictures, removed when the process ends.
const std::filesystem::path& BenchFolder();

// Where the exported pictures go: in memory when the system has a tmpfs at /dev/shm, so that
// flushing them to a disk does not hide what the chart itself costs.
const std::filesystem::path& PictureFolder();

// Offscreen windows, and a settings folder of the suite's own so that no user's "bkonfig.ini"
// is read or overwritten. Runs before anything else reads the environment.
void PrepareEnvironment();

// A fresh "bkonfig.ini" with IT, LT and N; the bounds keep their defaults, [0, 1].
void WriteSettings(const std::filesystem::path& file, int IT, int LT, int N);
// Every key the parameters dialog saves for N variables, bounds [-1, 1.5] and start 0.25.
std::vector<ProfileKey> DialogKeys(int N);

// The same points of [lower, upper]^n for every case (a fixed linear congruential sequence),
// pointCount of them one after another.
std::vector<double> SpreadPoints(int pointCount, int n, double lower, double upper,
                                 unsigned long long seed);

// Evaluates every point of `points` (n coordinates each) once per iteration of the case.
template <class State, class Evaluate>
void EvaluateEach(State& state, const std::vector<double>& points, int n, Evaluate evaluate,
                  const char* counter)
{
    const int count = static_cast<int>(points.size() / static_cast<std::size_t>(n));
    for (auto _ : state) {
        double sum = 0.0;
        for (int p = 0; p < count; ++p)
            sum += evaluate(points.data() + static_cast<std::size_t>(p) * n);
        benchmark::DoNotOptimize(sum);
    }
    state.counters[counter] = count;
}

// The process's peak resident size; the reset makes the next reading cover what follows only
// (false when the kernel does not offer it, and the reading then covers the whole process).
std::optional<double> PeakResidentMiB();
bool ResetPeakResident();

}  // namespace sodrava::bench
