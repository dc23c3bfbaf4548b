#pragma once
#include <cstddef>
#include <optional>
#include <vector>

// The statistics of repeated runs, each over plain numbers so that it can be checked by hand.
namespace sodrava::compare {

// The 51 targets 10^(2 - k/5), k = 0..50: from 1e2 down to 1e-8, five per decade.
inline constexpr int kTargetCount = 51;
double Target(int k);
std::vector<double> Targets();

// The targets whose ERT and median runtime the summary shows: 1e-2, 1e-4, 1e-6.
inline constexpr int kSummaryTargets[3] = {20, 30, 40};
// A run succeeds when its final gap is at most this.
inline constexpr int kSuccessTarget = 40;

// Runtime to a target: the trials (from 1) up to and including the first whose best-so-far gap
// is at most the target; a run that never gets there has its trials made and no success.
struct Runtime {
    int trials = 0;
    bool success = false;
};
Runtime RuntimeToTarget(const std::vector<double>& best, double fstar, double target);

// Sum of all runtimes over the number of successes; infinity without a success.
double ExpectedRunningTime(const std::vector<Runtime>& runtimes);

// The q-quantile with numpy's default linear interpolation between order statistics
// (index (n - 1) q); empty for no values.
std::optional<double> Quantile(std::vector<double> values, double q);

// Budgets at which the runtime distribution is given: round(10^(i/20)) for i = 0, 1, ... up to
// `budget`, each once, and `budget` itself.
std::vector<int> EcdfBudgets(int budget);

// The runtimes that are successes within `budget` trials, and their fraction of `count` (0 for
// none); of all the runtimes.
std::size_t EcdfReached(const std::vector<Runtime>& runtimes, int budget);
double ReachedFraction(std::size_t reached, std::size_t count);
double EcdfFraction(const std::vector<Runtime>& runtimes, int budget);

// Two-sided Mann-Whitney U test, normal approximation with tie and continuity correction (as
// scipy.stats.mannwhitneyu(a, b, method="asymptotic")). `u` is the statistic of sample a; `z` is
// empty and p = 1 when every value is tied or a sample is empty.
struct MannWhitney {
    double u = 0.0;
    std::optional<double> z;
    double p = 1.0;
};
MannWhitney MannWhitneyU(const std::vector<double>& a, const std::vector<double>& b);

// Holm's step-down correction: the adjusted p-values in the order given.
std::vector<double> HolmCorrection(const std::vector<double>& p);

}  // namespace sodrava::compare
