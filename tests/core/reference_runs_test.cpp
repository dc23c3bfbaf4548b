// Whole runs of the P-algorithm and the reference methods, as the run start makes them (each
// library seeded from the run's own generator): the minima they find on catalogue functions
// with known minima, and the same trials whatever runs beside them on other threads.
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFields.h"
#include "app/MethodTraits.h"
#include "functions/Catalogue.h"
#include "functions/ObjectiveFactory.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

// A row goes through RunOn, which turns the function's name into a box, a dimension and an
// objective. The gap is compared only after the run has ended.
struct MinimumCase {
    Method method;
    const char* function;
    int IT;
    double gap;  // best - f* after the run, at most
};

void PrintTo(const MinimumCase& c, std::ostream* out)
{
    *out << TraitsOf(c.method).batchName << " on " << c.function;
}

// The two vectors run in parallel, with one entry per variable. They are kept together so that
// RunOn can move both into the recorded run.
struct Box {
    std::vector<double> lower, upper;
};

Box BoxOf(const CatalogueFunction& function, int N)
{
    Box box;
    for (int i = 0; i < N; ++i) {
        box.lower.push_back(function.BoxOf(i).lower);
        box.upper.push_back(function.BoxOf(i).upper);
    }
    return box;
}

// RunOn and the gap computations must agree on the dimension, because FStar takes it as an
// argument. Both get it here: 3 where the function allows any dimension, otherwise the function's
// own.
int VariablesOf(const CatalogueFunction& function)
{
    return function.AnyDimension() ? 3 : function.dimension;
}

// One run of the method on the catalogue function in its box, LT = 10.
std::unique_ptr<RecordedRun> RunOn(Method method, const char* name, int IT, int runNumber = 0)
{
    const CatalogueFunction& function = *FindCatalogueFunction(name);
    const int N = VariablesOf(function);
    Box box = BoxOf(function, N);
    // The run lives on the heap, so handing it to the caller moves only the pointer and the trace
    // keeps its address. The box is moved from here and must not be read afterwards.
    auto run = std::make_unique<RecordedRun>(IT, 10, std::move(box.lower), std::move(box.upper));
    const std::unique_ptr<RunObjective> objective =
        MakeRunObjective(FunctionSettings{name, {}, {}, 60.0}, N);
    run->context.objective = objective.get();
    // The run number has to be set before the method starts. It is what makes the repeats of one
    // method differ in the tests below.
    run->context.run = runNumber;
    TraitsOf(method).run(run->context, run->fields);
    // The objective dies when this function returns, while the run goes on to the caller. Clearing
    // the pointer keeps the context from pointing at a destroyed object.
    run->context.objective = nullptr;
    return run;
}

class KnownMinimum : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(KnownMinimum, IsReachedWithinTheBudget)
{
    const MinimumCase& c = GetParam();
    const CatalogueFunction& function = *FindCatalogueFunction(c.function);
    const std::unique_ptr<RecordedRun> run = RunOn(c.method, c.function, c.IT);
    // With no best trial the index is negative, so the test stops before it reads Values.
    ASSERT_GE(run->trace.BestTrial, 0);
    const double gap =
        run->trace.Values[run->trace.BestTrial] - function.FStar(VariablesOf(function));
    EXPECT_LE(gap, c.gap) << "after " << run->trace.TrialCount << " trials";
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownMinimum,
    ::testing::Values(MinimumCase{Method::BayesP, "branin", 300, 1e-2},
                      MinimumCase{Method::BayesP, "hartmann3", 300, 5e-2},
                      MinimumCase{Method::BayesP, "six-hump-camel", 300, 1e-2},
                      MinimumCase{Method::NloptDirectL, "hartmann6", 2000, 1e-6},
                      MinimumCase{Method::BayesPL, "hartmann6", 2000, 1e-8},
                      MinimumCase{Method::BayesPL, "shekel10", 2000, 1e-8},
                      MinimumCase{Method::NloptDirectL, "goldstein-price", 2000, 1e-6},
                      MinimumCase{Method::NloptCrs2, "shekel5", 2000, 1e-5},
                      MinimumCase{Method::NloptCrs2, "branin", 2000, 1e-8},
                      MinimumCase{Method::NloptMlslLds, "hartmann6", 2000, 1e-8},
                      MinimumCase{Method::NloptMlslLds, "shekel10", 2000, 1e-3},
                      MinimumCase{Method::NloptIsres, "branin", 2000, 1e-1},
                      MinimumCase{Method::NloptIsres, "hartmann3", 2000, 2e-2},
                      // From the initial point 0 of a run without settings.
                      MinimumCase{Method::NloptBobyqa, "rosenbrock", 2000, 1e-10},
                      MinimumCase{Method::NloptBobyqa, "goldstein-price", 2000, 1e-10},
                      MinimumCase{Method::PagmoCmaes, "hartmann3", 2000, 1e-5},
                      MinimumCase{Method::PagmoCmaes, "rosenbrock", 2000, 1e-5},
                      MinimumCase{Method::PagmoDe, "six-hump-camel", 2000, 1e-6},
                      MinimumCase{Method::PagmoDe, "branin", 2000, 1e-6},
                      MinimumCase{Method::PagmoPso, "branin", 2000, 1e-8},
                      MinimumCase{Method::PagmoPso, "hartmann6", 2000, 1e-4}),
    [](const auto& info) {
        std::string name = std::string(TraitsOf(info.param.method).batchName) + "_" +
                           info.param.function;
        for (char& ch : name)
            ch = ch == '-' ? '_' : ch;
        return name;
    });

// Distance of the run's best value from the known minimum. The value is read without a check, so
// the method has to finish with at least one trial that counts as best.
double GapAfter(Method method, const char* name, int IT, int runNumber)
{
    const std::unique_ptr<RecordedRun> run = RunOn(method, name, IT, runNumber);
    const CatalogueFunction& function = *FindCatalogueFunction(name);
    return run->trace.Values[run->trace.BestTrial] - function.FStar(VariablesOf(function));
}

// The vector is taken by value, so sorting leaves the caller's order alone. It must not be empty.
// The 15 gaps below give values[7]; four values would give the mean of values[1] and values[2].
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The margin of the medians measured when the method was chosen (about 0.006 against 0.11): more
// than ten times closer to the minimum than Bayes, whose criterion of 0 selects as random search.
TEST(BayesP, BeatsBayesOnHartmann3At300TrialsOver15RunNumbers)
{
    std::vector<double> gapsP, gapsBayes;
    // Both methods get the same 15 run numbers and the same budget, so neither is favoured by the
    // choice of runs.
    for (int r = 0; r < 15; ++r) {
        gapsP.push_back(GapAfter(Method::BayesP, "hartmann3", 300, r));
        gapsBayes.push_back(GapAfter(Method::Bayes, "hartmann3", 300, r));
    }
    const double medianP = Median(gapsP), medianBayes = Median(gapsBayes);
    // The first bound holds the new method to an absolute quality. The ratio alone would also pass
    // if both methods became worse together.
    EXPECT_LT(medianP, 0.02);
    // With the measured medians this reads 0.06 < 0.11, which leaves room for small numeric
    // differences between builds.
    EXPECT_LT(medianP * 10.0, medianBayes) << medianP << " against " << medianBayes;
}

// At the budgets where a global model alone has not refined yet, over 15 run numbers: the local
// phase's median gap is at most that of Bayes-P and of CMA-ES on each function, and below 1e-6 on
// three of the four.
TEST(BayesPL, LeadsBayesPAndCmaesAtSmallBudgets)
{
    for (const int IT : {100, 300}) {
        int refined = 0;
        for (const char* name : {"branin", "hartmann3", "hartmann6", "shekel5"}) {
            const auto median = [&](Method method) {
                std::vector<double> gaps;
                for (int r = 0; r < 15; ++r)
                    gaps.push_back(GapAfter(method, name, IT, r));
                return Median(gaps);
            };
            const double local = median(Method::BayesPL);
            SCOPED_TRACE(std::string(name) + " at IT " + std::to_string(IT));
            EXPECT_LE(local, median(Method::BayesP));
            EXPECT_LE(local, median(Method::PagmoCmaes));
            refined += local < 1e-6;
        }
        EXPECT_GE(refined, 3) << "IT " << IT;
    }
}

// Flattens a run into one vector: for each trial its value, then its N coordinates. On hartmann3
// that is four numbers a trial. Comparing two such vectors covers the number of trials, their
// order, the points and the values at once.
std::vector<double> Trials(const RecordedRun& run)
{
    std::vector<double> trials;
    for (int t = 0; t < run.trace.TrialCount; ++t) {
        trials.push_back(run.trace.Values[t]);
        trials.insert(trials.end(), run.trace.Points[t], run.trace.Points[t] + run.trace.N);
    }
    return trials;
}

TEST(NewMethods, MakeTheSameTrialsWhateverRunsOnFourteenOtherThreads)
{
    struct Job {
        Method method;
        const char* function;
        int runNumber;
    };
    std::vector<Job> jobs;
    for (const Method method : MethodsNamed("reference"))
        for (const char* function : {"hartmann3", "shekel5"})
            for (const int runNumber : {0, 1, 2})
                jobs.push_back({method, function, runNumber});
    std::vector<std::vector<double>> alone;
    for (const Job& job : jobs)
        alone.push_back(Trials(*RunOn(job.method, job.function, 300, job.runNumber)));

    // 15 threads take the jobs in turn, each job three times, so that every method runs beside
    // the others.
    const int total = static_cast<int>(jobs.size()) * 3;
    std::vector<std::vector<double>> together(static_cast<std::size_t>(total));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 15; ++t)
        threads.emplace_back([&] {
            for (int k = next++; k < total; k = next++) {
                const Job& job = jobs[k % jobs.size()];
                together[k] = Trials(*RunOn(job.method, job.function, 300, job.runNumber));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int k = 0; k < total; ++k)
        EXPECT_EQ(together[k], alone[k % jobs.size()])
            << TraitsOf(jobs[k % jobs.size()].method).batchName << " on "
            << jobs[k % jobs.size()].function << " run " << jobs[k % jobs.size()].runNumber;
}

// At a budget the first local phase takes whole, every run starts it from the same LT point:
// the run number still has to change its trials.
TEST(BayesPL, EachRunNumberMovesTheLocalPhaseAtASmallBudget)
{
    for (const char* function : {"hartmann3", "hartmann6"}) {
        SCOPED_TRACE(function);
        std::vector<std::vector<double>> runs;
        for (const int r : {0, 1, 2}) {
            runs.push_back(Trials(*RunOn(Method::BayesPL, function, 150, r)));
            for (std::size_t k = 0; k + 1 < runs.size(); ++k)
                EXPECT_NE(runs[k], runs.back()) << "runs " << k << " and " << r;
        }
    }
}

// Run 0 is the classic run; each later run number its own, and the stochastic methods draw
// differently in each.
TEST(NewMethods, EachRunNumberGivesItsOwnRepeatableTrials)
{
    struct Case {
        Method method;
        bool stochastic;
    };
    for (const Case c : {Case{Method::BayesP, true}, Case{Method::BayesPL, true},
                         Case{Method::NloptCrs2, true}, Case{Method::NloptIsres, true},
                         Case{Method::PagmoCmaes, true}, Case{Method::PagmoDe, true},
                         Case{Method::PagmoPso, true}, Case{Method::NloptDirectL, false},
                         Case{Method::NloptMlslLds, false}, Case{Method::NloptBobyqa, false}}) {
        SCOPED_TRACE(TraitsOf(c.method).batchName);
        const std::vector<double> run0 = Trials(*RunOn(c.method, "hartmann3", 200, 0));
        const std::vector<double> run1 = Trials(*RunOn(c.method, "hartmann3", 200, 1));
        EXPECT_EQ(Trials(*RunOn(c.method, "hartmann3", 200, 1)), run1);
        EXPECT_EQ(run0 != run1, c.stochastic);
        EXPECT_NE(Trials(*RunOn(c.method, "hartmann3", 200, 2)) == run1, c.stochastic);
    }
}

}  // namespace
}  // namespace sodrava::test
