#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MethodTraits.h"
#include "compare/Statistics.h"

// The value types of a comparison: what a job is, what a run leaves behind and the rows that the
// statistics make of them. Plain data, shared by the engine, the writers and the desktop window.
namespace sodrava::compare {

// One run of a comparison: a method on a function of `dim` variables with run number `run`.
struct Job {
    Method method = Method::Mig1;
    std::string function;  // catalogue name, "formula" or "program"
    int dim = 0;
    int run = 0;
    int budget = 0;  // IT
    int lt = 0;      // LT
    int instance = 0;  // a BBOB function's instance; 0 for a function without instances

    friend bool operator==(const Job&, const Job&) = default;
};

// The value the gaps are measured from: f* of a catalogue function, or the best value any run
// of the comparison found where f* is unknown ("best known").
struct Reference {
    double fstar = 0.0;
    bool known = true;
};

// Where the trials of a run went when the run no longer holds them (see TrialStore), with what
// the files need of them without reading them back.
struct StoredTrials {
    std::uint64_t offset = 0;
    int trials = 0;
    double finalBest = 0.0;
    std::size_t points = 0;  // doubles
};

// The runtimes of a run to each of the targets, measured from `fstar`: worked out as the run
// ends, while its trials are at hand. Kept for every run, so in half a Runtime's room: the trials
// made, negated less one where the target was not reached.
struct TargetRuntimes {
    double fstar = 0.0;
    std::vector<std::int32_t> runtimes;  // kTargetCount of them

    TargetRuntimes() = default;
    TargetRuntimes(double to, const std::vector<Runtime>& all) : fstar(to)
    {
        for (const Runtime& r : all)
            runtimes.push_back(r.success ? r.trials : -r.trials - 1);
    }
    Runtime At(int k) const
    {
        const std::int32_t v = runtimes[std::size_t(k)];
        return v > 0 ? Runtime{v, true} : Runtime{-v - 1, false};
    }
};

// What a finished (or stopped) job leaves: the value and the best-so-far of every trial made,
// trial 0 first; the points only when they were asked for (dim doubles per trial). A large
// comparison keeps the trials in a store instead, and the run only says where.
struct RunRecord {
    Job job;
    std::vector<double> values;
    std::vector<double> best;
    std::vector<double> points;
    int messages = 0;  // messages the run would have shown, a note of an early end among them
    std::optional<StoredTrials> stored;
    std::optional<TargetRuntimes> targets;

    int Trials() const { return stored ? stored->trials : static_cast<int>(values.size()); }
    double FinalBest() const
    {
        return stored ? stored->finalBest : best.empty() ? 0.0 : best.back();
    }
};

// The trials of stored runs, read back one run at a time. Safe to use from several threads.
class TrialStore {
public:
    virtual ~TrialStore() = default;
    // The run with its values, best-so-far and points. Throws Error when they cannot be read.
    virtual RunRecord Load(const RunRecord& run) const = 0;
};

// One row of summary.csv: a method on one function and dimension, over the runs of all its
// instances (the reference is then the first instance's). Empty optionals are written as empty
// cells; an infinite ERT as "inf".
struct SummaryRow {
    std::string method;
    std::string function;
    int dim = 0;
    int runs = 0;
    int budget = 0;
    Reference reference;
    double successRate = 0.0;   // final gap <= 1e-6
    double ert[3] = {};         // at 1e-2, 1e-4, 1e-6
    double gapMedian = 0.0, gapQ1 = 0.0, gapQ3 = 0.0, gapBest = 0.0, gapWorst = 0.0;
    std::optional<double> runtimeMedian[3];  // over the successful runs at 1e-2, 1e-4, 1e-6
};

// The empirical runtime distribution of a method at one budget: the fraction of (run, target)
// pairs reached within `budget` trials, on one function and dimension or, with `function` "all"
// and `dim` 0, over every function of the comparison.
struct EcdfPoint {
    std::string method;
    std::string function;
    int dim = 0;
    int budget = 0;
    double fraction = 0.0;
};

// A two-sided Mann-Whitney U test of the final gaps of methods a and b on one function.
struct TestRow {
    std::string function;
    int dim = 0;
    std::string methodA, methodB;
    int nA = 0, nB = 0;
    double u = 0.0;                // U of method a
    std::optional<double> z;       // empty when every gap is tied
    double p = 1.0;
    double pHolm = 1.0;            // Holm-corrected over the pairs of this function
};

// Everything a comparison writes, in the order of its job list.
struct ComparisonResult {
    std::vector<RunRecord> runs;
    std::shared_ptr<const TrialStore> store;  // of the runs that do not hold their trials
    std::vector<Reference> references;  // of each run's function and instance, as runs
    std::vector<SummaryRow> summary;
    std::vector<EcdfPoint> ecdf;
    std::vector<TestRow> tests;
};

// The run with its trials: itself when it holds them, else loaded from the store into `loaded`.
inline const RunRecord& WithTrials(const ComparisonResult& result, const RunRecord& run,
                                   RunRecord& loaded)
{
    if (!run.stored)
        return run;
    loaded = result.store->Load(run);
    return loaded;
}

}  // namespace sodrava::compare
