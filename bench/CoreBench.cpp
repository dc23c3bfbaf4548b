/*
 * Times the numeric core without any window: LP-tau points, whole runs of the four system methods,
 * the two criterion paths of Bayes, and the reading and saving of large settings. Each headless
 * run has a bare counterpart that does only the work of its points and objective, so the two times
 * show what the run itself adds. Headless and BayesPath check their results once before the timed
 * loop, and a failed check drops the case. RegisterCoreCases binds the sizes and choices to these
 * functions.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Cases.h"
#include "Peer.h"
#include "Registration.h"
#include "app/RunStart.h"
#include "methods/bayes_search.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "numerics/Task.h"
#include "params/ConfigFile.h"
#include "support/LiteralLpTau.h"

namespace sodrava::bench {

namespace {

using PointFunction = void (*)(const SequenceData& data, double* x, int n, int i);

// With the peer, each repetition times it right after the shipped generator, so that both
// figures of a ratio come from the same few seconds of a shared machine.
void LpTauPoints(benchmark::State& state, PointFunction point, int n, bool withPeer)
{
    SequenceData data;
    LoadSequenceData(data, SequenceFilePath());
    // One flat buffer holds the points row after row: with n = 3, point 2 starts at index 6. The
    // cast comes before the product so that it is formed in std::size_t.
    std::vector<double> points(static_cast<std::size_t>(kPoints) * n);
    // The loop is also timed by hand, because the peer needs the rate before this function
    // returns.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i)
            point(data, points.data() + static_cast<std::size_t>(i) * n, n, i);
        // Counts as a use of memory, so the compiler cannot drop the writes of the points.
        benchmark::ClobberMemory();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 500 passes of 15000 points are 7.5 million; in 1.5 s that gives 5 million points per second.
    const double ours = static_cast<double>(state.iterations()) * kPoints / seconds;
    state.counters[kPointsPerSecond] = ours;
    if (!withPeer)
        return;
    PeerRun peer = RunPeer(ours);
    LatestPeerOutput() = std::move(peer.output);
    // The peer may give no figure, and then the counter is absent rather than 0; its output is
    // kept either way.
    if (peer.pointsPerSecond)
        state.counters[kPeerPointsPerSecond] = *peer.pointsPerSecond;
}

// One run of a method as the run start makes it, from its own "bkonfig.ini", stoppable as the
// front ends' runs are (the stop is polled after every trial).
struct HeadlessRun {
    std::unique_ptr<SearchTrace> trace = std::make_unique<SearchTrace>();
    MainFields fields;
    NullView view;
    StopRequest stop;
};

std::unique_ptr<HeadlessRun> RunHeadless(Method method, const ConfigFile& config)
{
    auto run = std::make_unique<HeadlessRun>();
    RunContext context{*run->trace, run->view, config, SequenceFilePath()};
    // The context holds the address of a member of the run, so the run has to stay in place until
    // StartRun returns.
    context.stop = &run->stop;
    StartRun(method, context, run->fields);
    return run;
}

std::filesystem::path SettingsFor(Method method, int N)
{
    const RunSize size = FullCapacity(method);
    // The name carries the method and N, for example "Mig1-N20.ini", so different sizes do not
    // overwrite each other's settings.
    const auto file =
        BenchFolder() / (std::string(TraitsOf(method).name) + "-N" + std::to_string(N) + ".ini");
    WriteSettings(file, size.IT, size.LT, N);
    return file;
}

void Headless(benchmark::State& state, Method method, int N)
{
    const ConfigFile config(SettingsFor(method, N), '.');
    try {
        // One untimed run first shows that the budget is used up, since a run that ended early
        // would look fast. The test is < because Mig1 makes IT + 1 trials.
        if (RunHeadless(method, config)->trace->TrialCount < FullCapacity(method).IT) {
            state.SkipWithError("the run made fewer trials than its budget");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(RunHeadless(method, config));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The trials of a run without the run: its points drawn and its objective evaluated, nothing
// stored, shown or compared. Each starts from the shipped sequence data and the unit box.
struct BareStart {
    explicit BareStart(int N) : lower(N, 0.0), upper(N, 1.0), x(N)
    {
        LoadSequenceData(data, SequenceFilePath());
    }
    SequenceData data;
    const std::vector<double> lower, upper;
    std::vector<double> x;
    double sum = 0.0;
};

double BareMig1(int N, RunSize size)
{
    const int IT = size.IT;
    BareStart bare(N);
    // The names bind to the members of BareStart in the order of their declaration, so a change of
    // that order must be followed here and in the other bare functions.
    auto& [data, lower, upper, x, sum] = bare;
    // Both ends count: IT = 14999 gives 15000 points.
    for (int t = 0; t <= IT; ++t) {
        RandomPointInBox(data, x.data(), lower.data(), upper.data(), N);
        sum += Mig1Objective(x.data());
    }
    return sum;
}

double BareLpmin(int N, RunSize size)
{
    const int IT = size.IT;
    constexpr int K = 3;
    BareStart bare(N);
    auto& [data, lower, upper, x, sum] = bare;
    // The first K indices are used twice: 0 to 2 here, and again when the next loop starts at 0.
    // The total is still IT, 3 + 14997 = 15000.
    for (int d = 0; d < K; ++d) {
        LpTauPointInBox(data, x.data(), lower.data(), upper.data(), N, d);
        sum += LpminObjective(x.data());
    }
    for (int t = 0; t < IT - K; ++t) {
        LpTauPointInBox(data, x.data(), lower.data(), upper.data(), N, t);
        sum += LpminObjective(x.data());
    }
    return sum;
}

// Every candidate of every selection is drawn, as the generator must advance through them.
double BareBayes(int N, RunSize size)
{
    const int IT = size.IT;
    const int LT = size.LT;
    BareStart bare(N);
    auto& [data, lower, upper, x, sum] = bare;
    for (int i = 0; i < LT; ++i) {
        LpTauPointInBox(data, x.data(), lower.data(), upper.data(), N, i);
        sum += BayesObjective(x.data());
    }
    for (int i = LT; i < IT; ++i) {
        // The factor is i held between 10 and 50. At N = 3, i = 5 draws 30 candidates, i = 20
        // draws 60, and from i = 50 on it is 150.
        const int candidates = N * std::min(50, std::max(10, i));
        for (int j = 0; j < candidates; ++j)
            RandomPointInBox(data, x.data(), lower.data(), upper.data(), N);
        // Only the last candidate is evaluated: a trial costs one evaluation, whichever point a
        // real selection would take.
        sum += BayesObjective(x.data());
    }
    return sum;
}

using BareWork = double (*)(int N, RunSize size);

void Bare(benchmark::State& state, BareWork work, RunSize size, int N)
{
    // Handing over the returned sum keeps the evaluations from being removed as unused. Each call
    // builds a BareStart, so loading the sequence data is part of the time.
    for (auto _ : state)
        benchmark::DoNotOptimize(work(N, size));
}

// Exkor's points come from its line searches, so its bare work is the objective at the points
// of a run made beforehand.
void BareExkor(benchmark::State& state, int N)
{
    const ConfigFile config(SettingsFor(Method::Exkor, N), '.');
    const std::unique_ptr<HeadlessRun> run = RunHeadless(Method::Exkor, config);
    const SearchTrace& trace = *run->trace;
    std::vector<double> points;
    // Only the first N coordinates of each trial are copied, packed without gaps, so the timed
    // loop can step through them by N.
    for (int t = 0; t < trace.TrialCount; ++t)
        points.insert(points.end(), trace.Points[t], trace.Points[t] + N);
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t p = 0; p < points.size(); p += N)
            sum += ExkorObjective(points.data() + p);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["trials"] = trace.TrialCount;
}

// IT = 2000, LT = 5, N = 3 in the box [0, 1].
struct BayesSelection {
    explicit BayesSelection(CriterionPath path)
    {
        // RunBayes is called directly so that the path can be chosen, and the trace and the fields
        // are therefore filled here by hand.
        constexpr int N = 3;
        trace->IT = 2000;
        trace->N = N;
        trace->Lower.assign(N, 0.0);
        trace->Upper.assign(N, 1.0);
        fields.N = N;
        fields.LT = 5;
        const ConfigFile config(BenchFolder() / "no-such-bkonfig.ini", '.');
        RunContext context{*trace, view, config, SequenceFilePath()};
        RunBayes(context, fields, path);
    }

    bool SameTrials(const BayesSelection& other) const
    {
        const auto same = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        // Equal counts are not enough: two runs that both ended early would agree on too few
        // trials, so the count must also be the full IT.
        if (trace->TrialCount != other.trace->TrialCount || trace->TrialCount != trace->IT)
            return false;
        for (int t = 0; t < trace->TrialCount; ++t) {
            if (!same(trace->Values[t], other.trace->Values[t]))
                return false;
            for (int k = 0; k < trace->N; ++k)
                if (!same(trace->Points[t][k], other.trace->Points[t][k]))
                    return false;
        }
        return true;
    }

    std::unique_ptr<SearchTrace> trace = std::make_unique<SearchTrace>();
    MainFields fields;
    NullView view;
};

// Made once for both cases: the general loop takes seconds.
bool FastAndGeneralAgree()
{
    static const bool agree =
        BayesSelection(CriterionPath::Fast).SameTrials(BayesSelection(CriterionPath::General));
    return agree;
}

void BayesPath(benchmark::State& state, CriterionPath path)
{
    try {
        // The check stands before the loop, so the cost of its two runs stays out of the time of
        // either path.
        if (!FastAndGeneralAgree()) {
            state.SkipWithError("the fast path and the general loop make different trials");
            return;
        }
        for (auto _ : state)
            benchmark::DoNotOptimize(BayesSelection(path));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// A settings file as the dialog leaves it for the most variables it takes.
std::filesystem::path LargeSettings()
{
    const auto file = BenchFolder() / "settings-large.ini";
    // The old file goes first, so that the new one holds just the 3 + 3 * 9999 = 30000 keys of the
    // dialog.
    std::filesystem::remove(file);
    ConfigFile(file, '.').WriteKeys(DialogKeys(kSettingsVariables));
    return file;
}

void SettingsRunStart(benchmark::State& state)
{
    const auto file = LargeSettings();
    for (auto _ : state) {
        // A new ConfigFile per pass keeps the reading of the file inside the measured time.
        const ConfigFile config(file, '.');
        SearchTrace trace;
        MainFields fields;
        ReadRunSettings(config, trace, fields);
        // The last upper bound comes from key XV9999, and 1.5 is exact in binary, so it can be
        // compared with !=. The test of N stands first, so the bound is looked at only when N is
        // right.
        if (fields.N != kSettingsVariables || trace.Upper.back() != 1.5)
            state.SkipWithError("the settings were not read");
        benchmark::DoNotOptimize(trace.Lower.data());
    }
}

void SettingsSave(benchmark::State& state)
{
    // The file already holds the same keys and values, so this times saving over a full file;
    // building the keys stays outside the loop.
    ConfigFile config(LargeSettings(), '.');
    const std::vector<ProfileKey> keys = DialogKeys(kSettingsVariables);
    for (auto _ : state)
        config.WriteKeys(keys);
}

}  // namespace

void RegisterCoreCases()
{
    benchmark::RegisterBenchmark(SettingsCase("run-start").c_str(), SettingsRunStart);
    benchmark::RegisterBenchmark(SettingsCase("save").c_str(), SettingsSave);
    // The peer is run only beside the shipped generator at n = 20; the literal one is timed
    // without it.
    for (const int n : kLpTauDimensions) {
        // A fixed count, so that each repetition is one call and runs the peer once.
        Repeated(benchmark::RegisterBenchmark(LpTauCase(false, n).c_str(), LpTauPoints,
                                              &LpTauPoint, n, n == kPeerDimensions))
            ->Iterations(500);
        benchmark::RegisterBenchmark(LpTauCase(true, n).c_str(), LpTauPoints,
                                     &test::LiteralLpTauPoint, n, false);
    }
    for (const Method method : kMethods) {
        for (const int N : kRunDimensions) {
            // Mig1 and LPmin have a target on their ratio and take milliseconds.
            const bool targeted = method == Method::Mig1 || method == Method::Lpmin;
            const auto run =
                benchmark::RegisterBenchmark(HeadlessCase(method, N).c_str(), Headless, method, N);
            if (targeted)
                Repeated(run);
            const std::string bare = BareCase(method, N);
            switch (method) {
            case Method::Mig1:
                Repeated(benchmark::RegisterBenchmark(bare.c_str(), Bare, BareMig1,
                                                      FullCapacity(method), N));
                break;
            case Method::Lpmin:
                Repeated(benchmark::RegisterBenchmark(bare.c_str(), Bare, BareLpmin,
                                                      FullCapacity(method), N));
                break;
            case Method::Bayes:
                benchmark::RegisterBenchmark(bare.c_str(), Bare, BareBayes, FullCapacity(method),
                                             N);
                break;
            // No size is passed, because BareExkor gets it through SettingsFor and the run it
            // makes.
            case Method::Exkor:
                benchmark::RegisterBenchmark(bare.c_str(), BareExkor, N);
                break;
            default:
                break;
            }
        }
    }
    for (const bool general : {false, true})
        benchmark::RegisterBenchmark(BayesPathCase(general).c_str(), BayesPath,
                                     general ? CriterionPath::General : CriterionPath::Fast);
}

}  // namespace sodrava::bench
