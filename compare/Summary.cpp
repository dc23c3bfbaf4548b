/*
 * Turns the finished runs into summary rows, runtime distributions and pairwise tests. Summarise
 * takes the runs over, gives each one a reference and groups those with trials by method, function
 * and dimension; the groups hold pointers into the result's runs, so that vector must not grow or
 * move its elements while they live. MeasureGroup has to run before anything that reads a group's
 * runtimes, because it fills the targets kept in each run. MeasureTargets can do that work
 * earlier, as a run ends, which spares reading stored trials back, and RuntimeOf answers single
 * questions on the finished result.
 */
#include "compare/Summary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <tuple>

#include "compare/Parallel.h"
#include "compare/Statistics.h"
#include "functions/Catalogue.h"
#include "numerics/Gap.h"

namespace sodrava::compare {

namespace {

// The runs of one method on one function and dimension, whatever their instance. runs[i] is
// measured from references[i], so the two vectors must grow together.
struct Group {
    std::string method;
    std::string function;
    int dim = 0;
    std::vector<RunRecord*> runs;
    std::vector<Reference> references;  // of each run
};

// The new item is made only when none is the same: making it may cost a pass over every run.
template <class T, class Same, class Make>
T& FindOrAdd(std::vector<T>& items, Same same, Make make)
{
    // A linear search that keeps the items in order of first appearance, which becomes the row
    // order of the summary. The returned reference lasts only until the next item is added to the
    // same vector.
    const auto it = std::find_if(items.begin(), items.end(), same);
    if (it != items.end())
        return *it;
    items.push_back(make());
    return items.back();
}

double FinalGap(const RunRecord& run, const Reference& reference)
{
    return Gap(run.FinalBest(), reference.fstar);
}

std::vector<Runtime> RuntimesToTargets(const std::vector<double>& best, double fstar)
{
    std::vector<Runtime> runtimes(kTargetCount);
    for (int k = 0; k < kTargetCount; ++k)
        runtimes[std::size_t(k)] = RuntimeToTarget(best, fstar, Target(k));
    return runtimes;
}

// Compares representations, not values: a NaN matches itself, while 0.0 and -0.0 differ, which at
// worst costs a new measurement.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each run's runtimes, kept in the run: as measured when it ended, or from its trials read back
// where they were measured from another reference.
void MeasureGroup(const ComparisonResult& result, Group& group)
{
    // Buffer for trials read back, reused from run to run; being local, it is not shared between
    // groups measured in parallel.
    RunRecord loaded;
    for (std::size_t i = 0; i < group.runs.size(); ++i) {
        RunRecord& run = *group.runs[i];
        const double fstar = group.references[i].fstar;
        // A reference that is only the best value found is known once all runs are in, so such
        // runs usually have no targets yet.
        if (!run.targets || !SameBits(run.targets->fstar, fstar))
            run.targets = TargetRuntimes{
                fstar, RuntimesToTargets(WithTrials(result, run, loaded).best, fstar)};
    }
}

std::vector<Runtime> RuntimesAt(const Group& group, int k)
{
    std::vector<Runtime> runtimes;
    // Dereferences the targets unchecked, so MeasureGroup must have handled this group first.
    for (const RunRecord* run : group.runs)
        runtimes.push_back(run->targets->At(k));
    return runtimes;
}

std::vector<double> FinalGaps(const Group& group)
{
    std::vector<double> gaps;
    for (std::size_t i = 0; i < group.runs.size(); ++i)
        gaps.push_back(FinalGap(*group.runs[i], group.references[i]));
    return gaps;
}

SummaryRow SummaryOf(const Group& group)
{
    SummaryRow row;
    row.method = group.method;
    row.function = group.function;
    row.dim = group.dim;
    row.runs = static_cast<int>(group.runs.size());
    row.reference = group.references.front();
    for (const RunRecord* run : group.runs)
        row.budget = std::max(row.budget, run->job.budget);
    // Never empty, since a group is created only together with its first run; the dereferenced
    // quantiles and extremes below rely on that.
    const std::vector<double> gaps = FinalGaps(group);
    const auto successes = std::count_if(gaps.begin(), gaps.end(),
                                         [](double gap) { return gap <= Target(kSuccessTarget); });
    row.successRate = static_cast<double>(successes) / static_cast<double>(gaps.size());
    row.gapMedian = *Quantile(gaps, 0.5);
    row.gapQ1 = *Quantile(gaps, 0.25);
    row.gapQ3 = *Quantile(gaps, 0.75);
    row.gapBest = *std::min_element(gaps.begin(), gaps.end());
    row.gapWorst = *std::max_element(gaps.begin(), gaps.end());
    for (int i = 0; i < 3; ++i) {
        const std::vector<Runtime> runtimes = RuntimesAt(group, kSummaryTargets[i]);
        row.ert[i] = ExpectedRunningTime(runtimes);
        std::vector<double> successful;
        for (const Runtime& r : runtimes)
            if (r.success)
                successful.push_back(r.trials);
        // Stays empty when no run succeeded, where the ERT is infinite. With 10 trials and success
        // and 30 without, the ERT is 40 but this median is 10.
        row.runtimeMedian[i] = Quantile(successful, 0.5);
    }
    return row;
}

std::vector<Runtime> AllTargets(const Group& group)
{
    // One entry per run and target, so 15 runs give 15 * 51 = 765 pairs; their order does not
    // matter to the counting.
    std::vector<Runtime> pairs;
    for (int k = 0; k < kTargetCount; ++k) {
        const std::vector<Runtime> runtimes = RuntimesAt(group, k);
        pairs.insert(pairs.end(), runtimes.begin(), runtimes.end());
    }
    return pairs;
}

// Each group's (run, target) pairs one group at a time. A method's pool over every function is
// counted, not copied: the fraction is the same quotient of whole numbers.
void AddEcdf(ComparisonResult& result, const std::vector<Group>& groups, int budget)
{
    // One budget list for all groups, which is what lets the pools add up their counts by index b.
    const std::vector<int> budgets = EcdfBudgets(budget);
    struct Pool {
        std::string method;
        std::vector<std::size_t> reached;  // per budget
        std::size_t pairs = 0;
    };
    std::vector<Pool> perMethod;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const std::vector<Runtime> pairs = AllTargets(group);
        auto& pool = FindOrAdd(
            perMethod, [&](const Pool& m) { return m.method == group.method; },
            [&] { return Pool{group.method, std::vector<std::size_t>(budgets.size()), 0}; });
        // Pooling counts weighs a function by its pairs: 51 of 102 and 0 of 51 give 51/153, a
        // third, not the mean of the two fractions, a quarter.
        pool.pairs += pairs.size();
        for (std::size_t b = 0; b < budgets.size(); ++b) {
            const std::size_t reached = EcdfReached(pairs, budgets[b]);
            result.ecdf.push_back({group.method, group.function, group.dim, budgets[b],
                                   ReachedFraction(reached, pairs.size())});
            pool.reached[b] += reached;
        }
    }
    for (const Pool& pool : perMethod)
        for (std::size_t b = 0; b < budgets.size(); ++b)
            result.ecdf.push_back(
                {pool.method, "all", 0, budgets[b], ReachedFraction(pool.reached[b], pool.pairs)});
}

void AddTests(ComparisonResult& result, const std::vector<Group>& groups)
{
    for (std::size_t first = 0; first < groups.size(); ++first) {
        const Group& g = groups[first];
        const bool seen = std::any_of(groups.begin(), groups.begin() + first, [&](const Group& h) {
            return h.function == g.function && h.dim == g.dim;
        });
        // The pairs of this function and dimension were all tested when its first group came up.
        if (seen)
            continue;
        std::vector<const Group*> methods;
        for (const Group& h : groups)
            if (h.function == g.function && h.dim == g.dim)
                methods.push_back(&h);
        // The rows from here on match p index by index, as both are appended in the same step; the
        // corrected values are written back through this offset.
        const std::size_t start = result.tests.size();
        std::vector<double> p;
        for (std::size_t i = 0; i < methods.size(); ++i)
            for (std::size_t j = i + 1; j < methods.size(); ++j) {
                const std::vector<double> a = FinalGaps(*methods[i]);
                const std::vector<double> b = FinalGaps(*methods[j]);
                const MannWhitney test = MannWhitneyU(a, b);
                // The last value fills pHolm with the raw p until the correction below. Three
                // methods give three rows, so the smallest p is multiplied by 3; a single method
                // gives none.
                result.tests.push_back({g.function, g.dim, methods[i]->method, methods[j]->method,
                                        static_cast<int>(a.size()), static_cast<int>(b.size()),
                                        test.u, test.z, test.p, test.p});
                p.push_back(test.p);
            }
        const std::vector<double> adjusted = HolmCorrection(p);
        for (std::size_t i = 0; i < adjusted.size(); ++i)
            result.tests[start + i].pHolm = adjusted[i];
    }
}

}  // namespace

// Reads run.best directly, so it must be called while the run still holds its trials. Without a
// known minimum the targets stay unset and MeasureGroup fills them later.
void MeasureTargets(RunRecord& run, const MinimumLookup& known)
{
    if (const std::optional<double> fstar = known(run.job.function, run.job.dim, run.job.instance))
        run.targets = TargetRuntimes{*fstar, RuntimesToTargets(run.best, *fstar)};
}

Runtime RuntimeOf(const ComparisonResult& result, std::size_t i, int k)
{
    const RunRecord& run = result.runs[i];
    const double fstar = result.references[i].fstar;
    // Same test as in MeasureGroup: kept runtimes count only if measured from the reference now in
    // force. Otherwise the whole run may be read back for this one target.
    if (run.targets && SameBits(run.targets->fstar, fstar))
        return run.targets->At(k);
    RunRecord loaded;
    return RuntimeToTarget(WithTrials(result, run, loaded).best, fstar, Target(k));
}

// Without a known minimum, the best value is taken over the runs of all methods on the same
// function, dimension and instance, so that their gaps share one origin: final bests of 3.2 and
// 2.5 give 2.5 for both. If none of them made a trial the reference is infinity.
Reference ReferenceFor(const std::vector<RunRecord>& runs, const MinimumLookup& known,
                       const Job& job)
{
    if (const std::optional<double> fstar = known(job.function, job.dim, job.instance))
        return {*fstar, true};
    double best = std::numeric_limits<double>::infinity();
    for (const RunRecord& run : runs)
        if (run.job.function == job.function && run.job.dim == job.dim &&
            run.job.instance == job.instance && run.Trials() > 0)
            best = std::min(best, run.FinalBest());
    return {best, false};
}

ComparisonResult Summarise(std::vector<RunRecord> runs, const MinimumLookup& known,
                           std::shared_ptr<const TrialStore> store)
{
    ComparisonResult result;
    result.runs = std::move(runs);
    result.store = std::move(store);
    std::vector<Group> groups;
    int budget = 0;
    // One reference per function, dimension and instance, shared by every run on it.
    using Key = std::tuple<std::string, int, int>;
    // Kept because ReferenceFor may scan every run, which would otherwise be repeated for each
    // run.
    std::vector<std::pair<Key, Reference>> references;
    for (RunRecord& run : result.runs) {
        const Key key{run.job.function, run.job.dim, run.job.instance};
        const auto& [_, reference] = FindOrAdd(
            references, [&](const auto& r) { return r.first == key; },
            [&] { return std::pair(key, ReferenceFor(result.runs, known, run.job)); });
        // Added before the skip below, so that references[i] belongs to runs[i] even for a run
        // without trials; RuntimeOf depends on it.
        result.references.push_back(reference);
        if (run.Trials() == 0)
            continue;  // a job stopped before its first trial says nothing
        budget = std::max(budget, run.job.budget);
        Group& group = FindOrAdd(
            groups,
            [&](const Group& g) {
                // The instance is left out on purpose of the key: runs on different instances
                // share a group, each with its own reference.
                return g.method == TraitsOf(run.job.method).batchName && g.function == run.job.function &&
                       g.dim == run.job.dim;
            },
            [&] {
                return Group{TraitsOf(run.job.method).batchName, run.job.function, run.job.dim, {},
                             {}};
            });
        group.runs.push_back(&run);
        group.references.push_back(result.references.back());
    }
    // The groups' figures side by side: each reads only its own runs.
    result.summary.resize(groups.size());
    // Each run sits in exactly one group and each row has its own slot, sized beforehand, so the
    // workers write to separate places.
    InParallel(groups.size(), [&](std::size_t g) {
        MeasureGroup(result, groups[g]);
        result.summary[g] = SummaryOf(groups[g]);
    });
    // Has to wait for the parallel part, as it reads the runtimes of every group.
    AddEcdf(result, groups, budget);
    AddTests(result, groups);
    return result;
}

}  // namespace sodrava::compare
