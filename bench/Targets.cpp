/*
 * Turns the recorded benchmark results into a table of figures, targets and verdicts.
 * RecordingReporter keeps one measurement for each case name as the library reports runs;
 * PrintTargets hands the measurements to TargetRows, which looks cases up by name, forms ratios
 * and sets limits where there are any. LimitText and Verdict then turn a row into text. A figure
 * stays empty when something it needs was not recorded, so a partial run still prints a table. The
 * lookups depend on the name functions giving the same string here as at registration.
 */
#include "Targets.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "Cases.h"
#include "functions/Catalogue.h"

namespace sodrava::bench {

namespace {

// to_chars ignores the locale, so the decimal point stays a point; Fixed(1.256, 2) gives "1.26".
std::string Fixed(double value, int precision)
{
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    return std::string(text, result.ptr);
}

// The cores this process may run on, as nproc counts them.
int AvailableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

std::string Padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

enum class Bound { AtLeast, AtMost, Below, None };

// Rows are filled by position, so the order of the fields matters. An empty value means not
// measured, and a row given no bound has no target. The unit is appended straight to the number
// and brings its own space where one is wanted, as in " ms".
struct Row {
    std::string what;
    std::optional<double> value;
    Bound bound = Bound::None;
    double limit = 0.0;
    std::string unit = "x";
};

// A time of zero counts as not measured, which lets the callers divide by the result unchecked.
std::optional<double> Seconds(const Measurements& measured, const std::string& name)
{
    const auto found = measured.find(name);
    if (found == measured.end() || found->second.seconds <= 0.0)
        return std::nullopt;
    return found->second.seconds;
}

// Unlike Seconds, this passes a recorded 0 on; nothing is returned when the case or the counter is
// missing.
std::optional<double> Counter(const Measurements& measured, const std::string& name,
                              const std::string& counter)
{
    const auto found = measured.find(name);
    if (found == measured.end())
        return std::nullopt;
    const auto value = found->second.counters.find(counter);
    if (value == found->second.counters.end())
        return std::nullopt;
    return value->second;
}

// How many times longer the first case took than the second.
std::optional<double> TimeRatio(const Measurements& measured, const std::string& longer,
                                const std::string& shorter)
{
    const auto a = Seconds(measured, longer);
    const auto b = Seconds(measured, shorter);
    if (!a || !b)
        return std::nullopt;
    return *a / *b;
}

// How many microseconds a trial of the first case took beyond one of the second.
std::optional<double> MicrosecondsPerTrialAbove(const Measurements& measured,
                                                const std::string& longer,
                                                const std::string& shorter)
{
    const auto a = Seconds(measured, longer);
    const auto b = Seconds(measured, shorter);
    const auto trials = Counter(measured, longer, kTrials);
    // The trial count comes from the first case and serves for both, so they must have run the
    // same number of trials.
    if (!a || !b || !trials || *trials <= 0.0)
        return std::nullopt;
    // 1.5 s against 0.9 s over 15000 trials gives 40 microseconds; a first case that was faster
    // gives a negative figure.
    return (*a - *b) / *trials * 1e6;
}

std::string LimitText(const Row& row)
{
    // As many decimals as the limit has, up to two (0.85 is not 0.8).
    const int decimals = row.limit == std::floor(row.limit)               ? 0
                         : row.limit * 10 == std::floor(row.limit * 10) ? 1
                                                                          : 2;
    const std::string limit = Fixed(row.limit, decimals);
    // The unit is shown with Below only: Below 0.5 in " s" reads "< 0.5 s", while AtMost 50 in "
    // us" reads "<= 50".
    switch (row.bound) {
    case Bound::AtLeast: return ">= " + limit;
    case Bound::AtMost: return "<= " + limit;
    case Bound::Below: return "< " + limit + row.unit;
    case Bound::None: return "";
    }
    return "";
}

std::string Verdict(const Row& row)
{
    if (!row.value)
        return "not measured";
    // Compares the full value, not the two decimals printed: 2.004 shows as 2.00x and still fails
    // an AtMost limit of 2.
    switch (row.bound) {
    case Bound::AtLeast: return *row.value >= row.limit ? "pass" : "FAIL";
    case Bound::AtMost: return *row.value <= row.limit ? "pass" : "FAIL";
    case Bound::Below: return *row.value < row.limit ? "pass" : "FAIL";
    case Bound::None: return "(no target)";
    }
    return "";
}

// The order of rows is the order printed, and a label that starts with two spaces refers back to
// the rows above it. Rows pushed without a condition appear as not measured when data is missing;
// those inside an if on their data are left out.
std::vector<Row> TargetRows(const Measurements& m)
{
    std::vector<Row> rows;
    // The slower variant goes first in TimeRatio, so the figure is a speed-up and wants a lower
    // bound; 20 means the shipped code takes a twentieth of the time.
    for (const int n : kLpTauDimensions)
        rows.push_back({"LpTauPoint: literal algorithm / shipped, 15000 points, " +
                            std::to_string(n) + " dimensions",
                        TimeRatio(m, LpTauCase(true, n), LpTauCase(false, n)), Bound::AtLeast,
                        20.0});
    std::optional<double> againstPeer;
    const std::string peerCase = LpTauCase(false, kPeerDimensions);
    // Throughput, not time, so ours goes on top: 60 million points per second against 40 million
    // gives 1.5. Testing the peer's figure keeps the division from a zero.
    if (const auto ours = Counter(m, peerCase, kPointsPerSecond),
        peer = Counter(m, peerCase, kPeerPointsPerSecond);
        ours && peer && *peer > 0.0)
        againstPeer = *ours / *peer;
    rows.push_back({"LpTauPoint: points per second / scipy Sobol, " +
                        std::to_string(kPeerDimensions) + " dimensions",
                    againstPeer, Bound::AtLeast, 1.0});
    for (const Method method : {Method::Mig1, Method::Lpmin})
        for (const int N : kRunDimensions)
            rows.push_back({std::string("Headless ") + TraitsOf(method).name + " IT " +
                                std::to_string(FullCapacity(method).IT) + ", N " +
                                std::to_string(N) + ": run / bare work",
                            TimeRatio(m, HeadlessCase(method, N), BareCase(method, N)),
                            Bound::AtMost, 2.0});
    rows.push_back({"Bayes IT 2000, LT 5, N 3: general loop / fast path",
                    TimeRatio(m, BayesPathCase(true), BayesPathCase(false)), Bound::AtLeast,
                    100.0});
    rows.push_back({"Bayes-P IT " + std::to_string(kBayesPIT) + ", LT " + std::to_string(kBayesPLT) +
                        ", N 3: straightforward loop / pruned, vectorised",
                    TimeRatio(m, BayesPCase(false, kBayesPIT), BayesPCase(true, kBayesPIT)),
                    Bound::AtLeast, 5.0});
    // Both times are of the same method and N, so the ratio shows how the cost grows from
    // kPGrowthIT[0] to kPGrowthIT[1].
    for (const bool local : {false, true})
        for (const int N : kRunDimensions)
            rows.push_back({std::string(local ? "Bayes-PL" : "Bayes-P") + ", N " +
                                std::to_string(N) + ": run of IT " + std::to_string(kPGrowthIT[1]) +
                                " / IT " + std::to_string(kPGrowthIT[0]),
                            TimeRatio(m, PGrowthCase(local, N, kPGrowthIT[1]),
                                      PGrowthCase(local, N, kPGrowthIT[0])),
                            Bound::AtMost, 6.0});
    // Both runs have the same IT, so the ratio of whole times is also the ratio per trial.
    for (const int N : kRunDimensions)
        for (const int IT : kPGrowthIT)
            rows.push_back({"Bayes-PL / Bayes-P per trial, IT " + std::to_string(IT) + ", N " +
                                std::to_string(N),
                            TimeRatio(m, PGrowthCase(true, N, IT), PGrowthCase(false, N, IT)),
                            Bound::AtMost, 2.0});
    // The growth is a counter the desktop case works out itself from runs made side by side: the
    // mean full run over the mean run of a tenth the size. Strictly linear growth would give 10,
    // so 12 leaves a margin.
    for (const Method method : kMethods)
        rows.push_back({std::string("Desktop ") + TraitsOf(method).name + ": RunClick IT " +
                            std::to_string(FullCapacity(method).IT) + " / IT " +
                            std::to_string(TenthCapacity(method).IT),
                        Counter(m, DesktopCase(method), kGrowth), Bound::AtMost, 12.0});
    rows.push_back({"Desktop Mig1 IT " + std::to_string(FullCapacity(Method::Mig1).IT) +
                        ": with \"Funkcijos vaizdas\" open / without",
                    TimeRatio(m, DesktopFunctionViewCase(), DesktopCase(Method::Mig1)),
                    Bound::AtMost, 1.3});
    rows.push_back({"Mig1 IT " + std::to_string(FullCapacity(Method::Mig1).IT) +
                        ", N 3: through the echo program, per trial above sin-product",
                    MicrosecondsPerTrialAbove(m, ProgramRunCase(true), ProgramRunCase(false)),
                    Bound::AtMost, 50.0, " us"});
    rows.push_back({"Rastrigin N 3 per evaluation: formula / catalogue",
                    TimeRatio(m, FormulaEvaluationCase(), CatalogueEvaluationCase("rastrigin")),
                    Bound::AtMost, 5.0});
    rows.push_back({"Mig1 IT " + std::to_string(FullCapacity(Method::Mig1).IT) +
                        ", N 3: run on the Rastrigin formula / on the catalogue's",
                    TimeRatio(m, FunctionRunCase(true), FunctionRunCase(false)), Bound::AtMost,
                    2.0});
    for (const CatalogueFunction& f : Catalogue()) {
        // The BBOB functions are measured against their plain formulas instead.
        if (f.Bbob())
            continue;
        // The dimension in the label repeats the choice made in CatalogueEvaluations, where a
        // function of any dimension runs at N 3; the two have to change together. The built-in
        // function is timed at N 3 whatever the dimension of f.
        rows.push_back({"Catalogue " + std::string(f.name) +
                            " per evaluation / built-in sin-product, N " +
                            std::to_string(f.AnyDimension() ? 3 : f.dimension),
                        TimeRatio(m, CatalogueEvaluationCase(std::string(f.name)),
                                  BuiltInEvaluationCase()),
                        Bound::AtMost, 2.0});
    }
    for (int f = 1; f <= 24; ++f)
        rows.push_back({"BBOB f" + std::to_string(f) + " N " +
                            std::to_string(kBbobBenchDimension) +
                            " per evaluation / its formula without the instance's transformations",
                        TimeRatio(m, BbobEvaluationCase(f, false), BbobEvaluationCase(f, true)),
                        Bound::AtMost, 2.0});
    for (const bool jpeg : {true, false})
        rows.push_back({std::string("Export ") + (jpeg ? "JPEG" : "BMP") +
                            ": chart of 15000 points / empty chart",
                        TimeRatio(m, ExportCase(jpeg, kPoints), ExportCase(jpeg, 0)),
                        Bound::Below, 10.0});
    rows.push_back({"sodrava-batch --list-functions, start to exit / a program that only links Qt Core",
                    TimeRatio(m, StartupCase(false), StartupCase(true)), Bound::AtMost, 2.0});
    std::optional<double> residentRatio;
    if (const auto batch = Counter(m, StartupCase(false), kPeakResidentMiB),
        qt = Counter(m, StartupCase(true), kPeakResidentMiB);
        batch && qt && *qt > 0.0)
        residentRatio = *batch / *qt;
    rows.push_back({"  its peak resident size / that program's", residentRatio, Bound::AtMost, 1.5});
    for (const int N : kCsvDimensions)
        rows.push_back({"Trials CSV of " + std::to_string(kPoints) + " trials, N " + std::to_string(N) +
                            ": writer / std::to_chars of its numbers",
                        TimeRatio(m, CsvCase(false, N), CsvCase(true, N)), Bound::AtMost, 2.0});
    // Read from a counter, because the case's own time covers only the window's rounds.
    rows.push_back({"Comparison, default at IT " + std::to_string(kComparisonBudget) +
                        ", a worker per core: window / sodrava-compare",
                    Counter(m, ComparisonCase(), kWindowOverTool), Bound::AtMost, 1.3});
    rows.push_back({"Comparison window: longest pause of its event loop while the jobs run",
                    Counter(m, ComparisonCase(), kLongestPauseMs), Bound::Below, 1000.0, " ms"});

    // The core count is part of the case names, "jobs-8" on eight cores, so cases registered with
    // another count are not found.
    const std::string cores = std::to_string(AvailableCores());
    std::optional<double> parallel;
    // The ideal is the single-job time shared evenly among the cores. With 64 s of jobs on 8 cores
    // that is 8 s, so a comparison taking 10 s gives 1.25.
    if (const auto whole = Seconds(m, CompareCase("jobs-" + cores)),
        oneByOne = Seconds(m, CompareCase("job-by-job"));
        whole && oneByOne)
        parallel = *whole / (*oneByOne / AvailableCores());
    rows.push_back({"Default comparison IT " + std::to_string(kComparisonBudget) + ", J " + cores +
                        ": time / (sum of its single-job times / cores)",
                    parallel, Bound::AtMost, 1.5});
    // CPU seconds per second of running time: 72 s of CPU in 10 s means 7.2 cores busy.
    if (const auto whole = Seconds(m, CompareCase("jobs-" + cores)),
        cpu = Counter(m, CompareCase("jobs-" + cores), kCpuSeconds);
        whole && cpu)
        rows.push_back({"  its cores busy on average (CPU time / time)", *cpu / *whole,
                        Bound::None, 0.0, ""});
    // Above 1, the parallel run used more CPU time than the jobs took one at a time: 72 s against
    // 64 s gives 1.125.
    if (const auto cpu = Counter(m, CompareCase("jobs-" + cores), kCpuSeconds),
        oneByOne = Seconds(m, CompareCase("job-by-job"));
        cpu && oneByOne)
        rows.push_back({"  its CPU time / sum of its single-job times", *cpu / *oneByOne,
                        Bound::None, 0.0, "x"});
    // Parallel efficiency, where 1 is a perfect speed-up. With 64 s on one job and 9 s on 8, it is
    // 64 / 72, about 0.89, and passes; 10 s would give 0.80 and fail.
    if (const auto one = Seconds(m, CompareCase("tool-jobs-1")),
        all = Seconds(m, CompareCase("tool-jobs-" + cores));
        one && all)
        rows.push_back({"sodrava-compare --methods all --runs " + std::to_string(kToolRuns[0]) +
                            ", files included: T1 / (J TJ) at J " + cores,
                        *one / (AvailableCores() * *all), Bound::AtLeast, 0.85});
    rows.push_back({"trials.csv made on one thread", Counter(m, CompareCase("trials-csv"), kTextGBps),
                    Bound::AtLeast, 1.0, " GB/s"});
    const auto runsCase = [](int runs) { return CompareCase("tool-runs-" + std::to_string(runs)); };
    // Shows whether memory grows with the number of runs: 1 would mean that it does not.
    if (const auto few = Counter(m, runsCase(kToolRuns[0]), kPeakResidentMiB),
        many = Counter(m, runsCase(kToolRuns[1]), kPeakResidentMiB);
        few && many)
        rows.push_back({"sodrava-compare --methods all: peak resident size at --runs " +
                            std::to_string(kToolRuns[1]) + " / at --runs " +
                            std::to_string(kToolRuns[0]),
                        *many / *few, Bound::AtMost, 1.5});
    rows.push_back({"Default comparison IT " + std::to_string(kComparisonBudget) +
                        ", J 1: time / sum of the bare runs",
                    TimeRatio(m, CompareCase("jobs-1"), CompareCase("bare")), Bound::AtMost, 1.2});
    for (const char* what : kSettingsCases)
        rows.push_back({SettingsCase(what) + ": seconds", Seconds(m, SettingsCase(what)),
                        Bound::Below, 0.5, " s"});

    // No bound is given, so the row's default applies and these ratios are reported without a
    // target.
    for (const Method method : {Method::Bayes, Method::Exkor})
        for (const int N : kRunDimensions)
            rows.push_back({std::string("Headless ") + TraitsOf(method).name + " IT " +
                                std::to_string(FullCapacity(method).IT) + ", N " +
                                std::to_string(N) + ": run / bare work",
                            TimeRatio(m, HeadlessCase(method, N), BareCase(method, N))});
    if (const auto seconds = Seconds(m, BayesPCase(true, kPoints)))
        rows.push_back({"Bayes-P IT " + std::to_string(kPoints) + ", LT " +
                            std::to_string(kBayesPLT) + ", N 3: one run",
                        *seconds, Bound::None, 0.0, " s"});
    for (const Method method : kMethods)
        rows.push_back({std::string("Peak resident size, desktop ") + TraitsOf(method).name +
                            " IT " + std::to_string(FullCapacity(method).IT),
                        Counter(m, DesktopCase(method), kPeakResidentMiB),
                        Bound::None, 0.0, " MiB"});
    for (const int dims : {3, kCompareMemoryLargeN}) {
        const std::string memory = CompareCase(MemoryCase(dims));
        rows.push_back({"Peak resident size, default comparison IT " +
                            std::to_string(kCompareMemoryIT) + ", --dims " + std::to_string(dims) +
                            ", with its files",
                        Counter(m, memory, kPeakResidentMiB), Bound::None, 0.0, " MiB"});
        rows.push_back({"  of which its trials kept (value and best, 16 bytes each)",
                        Counter(m, memory, kTrialsKeptMiB), Bound::None, 0.0, " MiB"});
    }
    rows.push_back({"Comparison window: redraws during the default comparison",
                    Counter(m, ComparisonCase(), kRedraws), Bound::None, 0.0, ""});
    rows.push_back({"Comparison, default at IT " + std::to_string(kComparisonBudget) +
                        ": sodrava-compare",
                    Counter(m, ComparisonCase(), kToolMs), Bound::None, 0.0, " ms"});
    return rows;
}

}  // namespace

void RecordingReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // A failed run is not recorded, and the test of iterations guards the division below.
        if (run.error_occurred || run.iterations <= 0 ||
            (run.run_type != Run::RT_Iteration && !median))
            continue;
        // The library's time is a total over all iterations; for cases with manual time it is the
        // sum of what they set.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        // The case's own name, without the "/manual_time" or "/repeats:" the library appends.
        const auto [entry, added] = recorded_.try_emplace(run.run_name.function_name);
        // Single runs of 0.30 s and then 0.25 s leave 0.25 s; a median of 0.28 s replaces it, and
        // from then on nothing else does.
        Measurement& measurement = entry->second;
        // A median of repetitions wins; without one, the fastest repetition.
        if (!added && (measurement.median || (!median && measurement.seconds <= seconds)))
            continue;
        measurement.seconds = seconds;
        measurement.median = median;
        // Counters are overwritten along with the time, so those the new run has belong to that
        // time; one it lacks keeps its earlier value.
        for (const auto& [name, counter] : run.counters)
            measurement.counters[name] = counter.value;
    }
}

void PrintTargets(std::ostream& out, const Measurements& measured)
{
    const std::vector<Row> rows = TargetRows(measured);
    // The widest label sets the first column, so all rows have to be built before the first is
    // printed.
    std::size_t width = 0;
    for (const Row& row : rows)
        width = std::max(width, row.what.size());
    out << "\nTargets, all figures from this run (" << AvailableCores()
        << " cores)\n"
        << Padded("", width) << "  " << Padded("measured", 12) << "  " << Padded("target", 8)
        << "  result\n";
    for (const Row& row : rows) {
        const std::string value = row.value ? Fixed(*row.value, 2) + row.unit : "-";
        out << Padded(row.what, width) << "  " << Padded(value, 12) << "  "
            << Padded(LimitText(row), 8) << "  " << Verdict(row) << '\n';
    }
}

}  // namespace sodrava::bench
