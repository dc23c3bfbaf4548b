// The eight library methods and the P-algorithm with BOBYQA as its local phase: every evaluation
// a trial in the order asked, the exact budget, the box, known minima, determinism by seed and
// across threads, and the failure paths.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "methods/BayesP.h"
#include "methods/BayesPL.h"
#include "methods/LibraryTrials.h"
#include "methods/NloptAdapter.h"
#include "methods/PagmoAdapter.h"
#include "numerics/Errors.h"
#include "support/RecordingView.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

using Runner = std::function<void(RunContext&, int N, int IT, unsigned seed)>;

// One row for the parameterised tests below, which run their shared body once per method. The
// flags hold where the methods differ, so a body can ask for the full budget or for a seed's
// effect only where that applies.
struct LibraryCase {
    const char* name;
    Runner run;
    const char* library;     // as its failures name it
    bool spendsWholeBudget;  // never stops by itself on the functions below
    bool usesSeed;
    double bowlGap;          // reached on the bowl within 2000 trials
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; otherwise it
// would dump the bytes of the struct.
void PrintTo(const LibraryCase& c, std::ostream* out) { *out << c.name; }

// Gives RunNlopt the common Runner signature. The method is captured by value, because the closure
// outlives this call and is kept in the table.
Runner Nlopt(NloptMethod method)
{
    return [method](RunContext& context, int N, int IT, unsigned seed) {
        RunNlopt(context, method, N, IT, seed);
    };
}

// The same adapter for RunPagmo, so the tests need not know which library they drive.
Runner Pagmo(PagmoMethod method)
{
    return [method](RunContext& context, int N, int IT, unsigned seed) {
        RunPagmo(context, method, N, IT, seed);
    };
}

// ISRES is held only to 1e-2 on the bowl, the other seven to 1e-6. A row marked as not using a
// seed is still run with several seeds, but its results are not required to differ.
const LibraryCase kCases[] = {
    {"nlopt_direct_l", Nlopt(NloptMethod::DirectL), "NLopt", true, false, 1e-6},
    {"nlopt_crs2", Nlopt(NloptMethod::Crs2), "NLopt", true, true, 1e-6},
    {"nlopt_mlsl_lds", Nlopt(NloptMethod::MlslLds), "NLopt", true, false, 1e-6},
    {"nlopt_isres", Nlopt(NloptMethod::Isres), "NLopt", true, true, 1e-2},
    {"nlopt_bobyqa", Nlopt(NloptMethod::Bobyqa), "NLopt", false, false, 1e-6},
    {"pagmo_cmaes", Pagmo(PagmoMethod::Cmaes), "pagmo", false, true, 1e-6},
    {"pagmo_de", Pagmo(PagmoMethod::De), "pagmo", false, true, 1e-6},
    {"pagmo_pso", Pagmo(PagmoMethod::Pso), "pagmo", true, true, 1e-6},
};

// Every point the objective was asked for, in order, on this thread.
thread_local std::vector<std::vector<double>> asked;

// Copies exactly three coordinates, so the objectives built on it need N = 3. The list keeps
// growing until a test clears it; a test that compares it must do so before its run.
double Record(const double* x, double value)
{
    asked.emplace_back(x, x + 3);
    return value;
}

// A shifted sphere: 0 at (0.3, 0.6, 0.2).
double Sphere(const double* x)
{
    // At the origin this gives 0.09 + 0.36 + 0.04 = 0.49.
    const double a = x[0] - 0.3, b = x[1] - 0.6, c = x[2] - 0.2;
    return Record(x, a * a + b * b + c * c);
}

// Many local minima and no plateau: no method settles on it within a small budget.
double Rugged(const double* x)
{
    return Record(x, std::sin(40.0 * x[0]) * std::cos(31.0 * x[1]) + std::sin(17.0 * x[2] * x[0]) +
                         0.1 * x[1]);
}

// Its minimum (1.4, -0.3, 0.5) lies outside [0, 1]^3; over the box it is 0.25 at (1, 0, 0.5).
double BowlOutside(const double* x)
{
    // Over the box the nearest point gives (1 - 1.4)^2 + (0 + 0.3)^2 = 0.16 + 0.09 = 0.25.
    const double a = x[0] - 1.4, b = x[1] + 0.3, c = x[2] - 0.5;
    return Record(x, a * a + b * b + c * c);
}

// Takes the first TrialCount entries only; what lies beyond them is not a trial and would spoil a
// comparison of two runs.
std::vector<double> Values(const SearchTrace& trace)
{
    return std::vector<double>(trace.Values.begin(), trace.Values.begin() + trace.TrialCount);
}

// Copies the points out in trial order, in the same shape as asked, so that the two can be
// compared directly.
std::vector<std::vector<double>> Points(const RecordedRun& run)
{
    std::vector<std::vector<double>> points;
    for (int t = 0; t < run.trace.TrialCount; ++t)
        points.push_back(run.Point(t));
    return points;
}

class ReferenceMethod : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(ReferenceMethod, EveryEvaluationIsATrialShownInOrderWithinTheBudget)
{
    for (const int IT : {1, 7, 400}) {
        asked.clear();
        RecordedRun run(IT, 10, 3, Rugged);
        GetParam().run(run.context, 3, IT, 5u);
        const SearchTrace& trace = run.trace;
        // With 1 or 7 evaluations even the methods with stopping rules of their own must use them
        // all; at 400 only those marked as spending the whole budget must.
        if (GetParam().spendsWholeBudget || IT < 40) {
            EXPECT_EQ(trace.TrialCount, IT) << "IT " << IT;
        }
        ASSERT_LE(trace.TrialCount, IT);
        // Guards the index TrialCount - 1 below.
        ASSERT_GE(trace.TrialCount, 1);
        EXPECT_NE(trace.Points[trace.TrialCount - 1], nullptr);
        // After a full run this reads the slot at index IT, so the array of points must be longer
        // than the budget.
        EXPECT_EQ(trace.Points[trace.TrialCount], nullptr) << "a slot for each trial made";
        EXPECT_EQ(asked, Points(run)) << "the objective saw exactly the recorded trials, in order";

        std::string expected;
        // The expected letters are rebuilt from the recorded values: three for each trial, then a
        // B on strict improvement. Values 5, 3, 3, 1 give CVXB CVXB CVX CVXB. The starting value
        // is far above anything Rugged returns, so the first trial earns a B.
        double best = 1.796e16;
        for (int t = 0; t < trace.TrialCount; ++t) {
            expected += "CVX";
            if (trace.Values[t] < best) {
                best = trace.Values[t];
                expected += "B";
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(trace.Points[t][k], 0.0);
                EXPECT_LE(trace.Points[t][k], 1.0);
            }
        }
        EXPECT_EQ(run.view.Letters(), expected);
        // The scale shown is the budget, also in a run that stopped short of it.
        for (const ViewCall& call : run.view.Of(ViewCall::Kind::Isvesk_Reiksme))
            EXPECT_EQ(call.scale, IT);
    }
}

TEST_P(ReferenceMethod, FindsTheMinimumOfASmoothBowl)
{
    RecordedRun run(2000, 0, 3, Sphere);
    GetParam().run(run.context, 3, 2000, 11u);
    // Without a best trial the index on the next line would be negative.
    ASSERT_GE(run.trace.BestTrial, 0);
    EXPECT_LT(run.trace.Values[run.trace.BestTrial], GetParam().bowlGap);
}

// The methods that stop by their own rules on the bowl say so once, naming the library, the last
// trial and the library's reason; those that spend the budget say nothing.
TEST_P(ReferenceMethod, ARunEndedBeforeItsBudgetSaysWhyNamingItsLastTrial)
{
    RecordedRun run(2000, 0, 3, Sphere);
    RecordingPresenter boxes;
    // The presenter collects the message boxes, so the test can count them and read their text.
    run.context.messages = &boxes;
    GetParam().run(run.context, 3, 2000, 11u);
    const int made = run.trace.TrialCount;
    // Works in both directions: a method marked as spending the budget must not stop early, and an
    // unmarked one must.
    EXPECT_EQ(made < 2000, !GetParam().spendsWholeBudget) << made;
    if (made == 2000) {
        EXPECT_TRUE(boxes.boxes.empty());
        return;
    }
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string& text = boxes.boxes[0].text;
    // Trials are numbered from 0, so a run of 812 trials names trial 811 and then says 812 of
    // 2000.
    const std::string start = std::string(GetParam().library) + " baigė paiešką po bandymo " +
                              std::to_string(made - 1) + " (" + std::to_string(made) +
                              " iš 2000): ";
    // rfind with position 0 can only match at the very start, which makes it a prefix test.
    EXPECT_EQ(text.rfind(start, 0), 0u) << text;
    EXPECT_GT(text.size(), start.size() + 10) << "the reason follows";
    EXPECT_TRUE(text.ends_with(".")) << text;
}

TEST_P(ReferenceMethod, TheSeedAloneDecidesTheTrialsOnEveryThread)
{
    // Runs on whichever thread calls it, with a run of its own; asked is thread-local, so clearing
    // it here does not disturb the other threads.
    auto trials = [](unsigned seed) {
        asked.clear();
        RecordedRun run(300, 0, 3, Rugged);
        GetParam().run(run.context, 3, 300, seed);
        return Values(run.trace);
    };
    const std::vector<double> first = trials(21u);
    EXPECT_EQ(trials(21u), first);
    // A method without randomness gives the same trials for 21 and 22, so a difference is demanded
    // only where the seed counts.
    if (GetParam().usesSeed) {
        EXPECT_NE(trials(22u), first);
    }

    // 15 threads at once, each with its own seed, against the same runs made one by one.
    constexpr int kThreads = 15;
    // Both vectors have their full size before a thread starts, and each thread writes only its
    // own element, so no lock is needed. The single runs are finished first, as the reference.
    std::vector<std::vector<double>> alone(kThreads), together(kThreads);
    for (int j = 0; j < kThreads; ++j)
        alone[j] = trials(100u + j);
    std::vector<std::thread> threads;
    // j is captured by value, because the loop changes it while the threads run.
    for (int j = 0; j < kThreads; ++j)
        threads.emplace_back([&, j] {
            // Repeating gives the runs more time to overlap; the last result is the one compared.
            for (int repeat = 0; repeat < 3; ++repeat)
                together[j] = trials(100u + j);
        });
    // The results may be read only after all threads are joined.
    for (std::thread& thread : threads)
        thread.join();
    for (int j = 0; j < kThreads; ++j)
        EXPECT_EQ(together[j], alone[j]) << "thread " << j;
}

TEST_P(ReferenceMethod, AnObjectiveErrorEndsTheRunWithItsOwnTextKeepingTheTrialsBefore)
{
    // A static needs no capture, so the lambda can count in it. It also outlives the test body,
    // hence the reset for each method.
    static thread_local int calls;
    calls = 0;
    // Calls 1 to 5 become trials 0 to 4; the sixth returns NaN, which must come out as FloatError
    // and leave no trial behind.
    RecordedRun run(50, 0, 3, [](const double* x) { return ++calls == 6 ? std::nan("") : Sphere(x); });
    try {
        GetParam().run(run.context, 3, 50, 3u);
        FAIL() << "no error";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
    EXPECT_EQ(run.trace.TrialCount, 5);
    EXPECT_EQ(calls, 6) << "nothing is evaluated after the failure";
    EXPECT_NE(run.trace.Points[4], nullptr);
    EXPECT_EQ(run.trace.Points[5], nullptr) << "no empty slot past the trials made";
}

TEST_P(ReferenceMethod, ALibraryFailureNamesTheLibraryAndItsReasonBeforeAnyTrial)
{
    // Bounds the wrong way round are refused by both libraries.
    RecordedRun run(50, 0, {0.0, 1.0, 0.0}, {1.0, 0.0, 1.0}, Sphere);
    // The second coordinate's box runs from 1 down to 0, so the run has to fail before the
    // objective is asked for anything.
    const std::string library = GetParam().library;
    try {
        GetParam().run(run.context, 3, 50, 3u);
        FAIL() << "no error";
    } catch (const Error& error) {
        const std::string text = error.what();
        // The message must begin with the library's name, and a single line of reason must follow.
        EXPECT_EQ(text.rfind(library + " klaida: ", 0), 0u) << text;
        EXPECT_GT(text.size(), library.size() + 10) << "the library's reason follows";
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        EXPECT_EQ(text.find("where: "), std::string::npos) << "pagmo's source line is left out";
    }
    EXPECT_EQ(run.trace.TrialCount, 0);
    EXPECT_EQ(run.trace.Points[0], nullptr);
}

TEST_P(ReferenceMethod, AStopRequestEndsTheRunAfterTheTrialUnderWayAsAFinishedOne)
{
    // The objective reaches the request through this pointer, which is set anew for each run since
    // the request is local to the test.
    static thread_local StopRequest* stop;
    static thread_local int calls;
    StopRequest request;
    stop = &request;
    calls = 0;
    RecordedRun run(500, 0, 3, [](const double* x) {
        // The stop is asked for in the middle of the ninth evaluation. That one still finishes and
        // is recorded, so nine trials remain and a tenth is never begun.
        if (++calls == 9)
            stop->Request();
        return Rugged(x);
    });
    run.context.stop = &request;
    RecordingPresenter boxes;
    run.context.messages = &boxes;
    EXPECT_NO_THROW(GetParam().run(run.context, 3, 500, 3u));
    EXPECT_EQ(run.trace.TrialCount, 9);
    EXPECT_EQ(calls, 9);
    EXPECT_TRUE(run.trace.Stopped);
    EXPECT_TRUE(boxes.boxes.empty()) << "a stop is not the method's own early end";
}

// The name ends up in the test's name, where GoogleTest allows only letters, digits and
// underscores; the names in the table keep to that.
INSTANTIATE_TEST_SUITE_P(Library, ReferenceMethod, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReferenceMethod, BobyqaStartsFromTheInitialPointOfTheSettingsAndFailsOutsideTheBox)
{
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nXP1=0.25\nXP2=0.5\nXP3=0.75\n");
    RecordedRun run(30, 0, 3, Sphere);
    const ConfigFile config(dir / "bkonfig.ini", '.');
    // Borrows the trace, the view and the objective of run but brings its own settings, so the
    // results still land in run.
    RunContext context{run.trace, run.view, config, run.context.nrfile, run.context.objective};
    RunNlopt(context, NloptMethod::Bobyqa, 3, 30, 1u);
    EXPECT_EQ(run.Point(0), (std::vector<double>{0.25, 0.5, 0.75}));

    // XP1=2 lies outside the unit box, so the start point is refused before the first trial.
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\nXP1=2\n");
    const ConfigFile outside(dir / "bkonfig.ini", '.');
    RecordedRun failed(30, 0, 3, Sphere);
    RunContext failing{failed.trace, failed.view, outside, run.context.nrfile,
                       failed.context.objective};
    try {
        RunNlopt(failing, NloptMethod::Bobyqa, 3, 30, 1u);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NLopt klaida: ", 0), 0u) << error.what();
    }
    EXPECT_EQ(failed.trace.TrialCount, 0);
}

// Left alone, CRS2 asks for up to 65 evaluations with maxeval 50 in this box (seed 4).
TEST(ReferenceMethod, Crs2AskingPastItsMaxevalMakesNoTrialPastTheBudget)
{
    for (unsigned seed = 1; seed < 20; ++seed) {
        asked.clear();
        RecordedRun run(50, 0, std::vector<double>(3, -1.5), std::vector<double>(3, 1.5), Rugged);
        RunNlopt(run.context, NloptMethod::Crs2, 3, 50, seed);
        // asked holds what reached the objective, so 50 here shows that the surplus requests were
        // turned away before being evaluated, and not merely left out of the trace.
        EXPECT_EQ(asked.size(), 50u) << "seed " << seed;
        EXPECT_EQ(run.trace.TrialCount, 50) << "seed " << seed;
    }
}

TEST(ReferenceMethod, CmaesPopulationGrowsWithTheLogarithmOfN)
{
    // The four values agree with 4 + floor(3 ln N): 3 ln 20 is 8.99 and gives 12, 3 ln 21 is 9.13
    // and gives 13.
    EXPECT_EQ(PagmoPopulation(PagmoMethod::Cmaes, 2), 6);
    EXPECT_EQ(PagmoPopulation(PagmoMethod::Cmaes, 3), 7);
    EXPECT_EQ(PagmoPopulation(PagmoMethod::Cmaes, 20), 12);
    EXPECT_EQ(PagmoPopulation(PagmoMethod::Cmaes, 21), 13);
    EXPECT_EQ(PagmoPopulation(PagmoMethod::De, 4), 40);
    EXPECT_EQ(PagmoPopulation(PagmoMethod::Pso, 9), 20);
}

TEST(LibraryTrials, APointOutsideTheBoxIsClippedBeforeTheObjectiveSeesIt)
{
    asked.clear();
    RecordedRun run(3, 0, {0.0, -1.0, 2.0}, {1.0, 1.0, 4.0}, Sphere);
    // The budget is the 2 given here, not the 3 the run was made with.
    LibraryTrials trials(run.context, 3, 2, "NLopt");
    double value = 0.0;
    // Each coordinate is clipped to its own bounds: -0.5 rises to 0, 3 falls to 1, and 2.5 is
    // already within [2, 4].
    const double outside[] = {-0.5, 3.0, 2.5};
    ASSERT_TRUE(trials.Evaluate(outside, value));
    EXPECT_EQ(asked.at(0), (std::vector<double>{0.0, 1.0, 2.5}));
    EXPECT_EQ(run.Point(0), asked.at(0));
    EXPECT_EQ(value, run.trace.Values[0]);
    // The second trial uses up the budget. The third request returns false without a call to the
    // objective, and Finish does not treat a spent budget as an error.
    ASSERT_TRUE(trials.Evaluate(outside, value));
    EXPECT_TRUE(trials.Over());
    EXPECT_FALSE(trials.Evaluate(outside, value)) << "no trial past the budget";
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(run.trace.TrialCount, 2);
    EXPECT_NO_THROW(trials.Finish());
}

TEST(LibraryTrials, ACoordinateThatIsNotANumberEndsTheRunAsTheLibrarysFailure)
{
    asked.clear();
    RecordedRun run(3, 0, 3, Sphere);
    LibraryTrials trials(run.context, 3, 3, "NLopt");
    double value = 0.0;
    const double point[] = {0.5, std::nan(""), 0.5};
    // Evaluate reports the NaN only by returning false; the error is held back until Finish throws
    // it.
    EXPECT_FALSE(trials.Evaluate(point, value));
    EXPECT_TRUE(trials.Over());
    EXPECT_TRUE(asked.empty()) << "the objective never sees it";
    EXPECT_EQ(run.trace.TrialCount, 0);
    try {
        trials.Finish();
        FAIL() << "no error";
    } catch (const Error& error) {
        // The message counts coordinates from 1, so index 1 is X2.
        EXPECT_STREQ(error.what(), "NLopt klaida: prašomo taško koordinatė X2 nėra skaičius");
    }
}

TEST(LibraryTrials, TheCentreOfTheWidestBoxIsFinite)
{
    // The width of this box, 3.4e308, is beyond the largest double, so computing the centre as the
    // lower bound plus half the width would give infinity.
    RecordedRun run(3, 0, std::vector<double>(3, -1.7e308), std::vector<double>(3, 1.7e308));
    const LibraryTrials trials(run.context, 3, 3, "NLopt");
    EXPECT_EQ(trials.Centre(), std::vector<double>(3, 0.0));
}

// Needs a run that has a best trial, as BestTrial is used as an index unchecked.
double Best(const RecordedRun& run) { return run.trace.Values[run.trace.BestTrial]; }

TEST(BayesPL, EveryEvaluationIsATrialShownInOrderWithinTheBudgetAndTheBox)
{
    struct Case {
        int IT, LT;
        Objective objective;
    };
    // The cases cover budgets of 1 and 7, an LT above IT, and a minimum outside the box that draws
    // the search against the bounds.
    for (const Case c : {Case{1, 0, Rugged}, Case{7, 0, Rugged}, Case{400, 10, Rugged},
                         Case{300, 5, Sphere}, Case{20, 30, Sphere}, Case{200, 10, BowlOutside}}) {
        SCOPED_TRACE("IT " + std::to_string(c.IT) + ", LT " + std::to_string(c.LT));
        asked.clear();
        RecordedRun run(c.IT, c.LT, 3, c.objective);
        RunBayesPL(run.context, 3, c.IT, c.LT);
        const SearchTrace& trace = run.trace;
        // LT wins when it is larger: IT 20 with LT 30 makes 30 trials.
        const int trials = std::max(c.IT, c.LT);
        ASSERT_EQ(trace.TrialCount, trials);
        EXPECT_EQ(trace.Points[trials], nullptr) << "a slot for each trial made";
        EXPECT_EQ(asked, Points(run)) << "the objective saw exactly the recorded trials, in order";
        std::string expected;
        // The same reckoning of letters as for the library methods: a B follows a trial only when
        // its value is strictly lower than those before.
        double best = 1.796e16;
        for (int t = 0; t < trials; ++t) {
            expected += "CVX";
            if (trace.Values[t] < best) {
                best = trace.Values[t];
                expected += "B";
            }
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(trace.Points[t][k], 0.0) << "trial " << t;
                ASSERT_LE(trace.Points[t][k], 1.0) << "trial " << t;
            }
        }
        EXPECT_EQ(run.view.Letters(), expected);
    }
}

// The local phase is what refines: on a bowl it reaches rounding, where Bayes-P alone stays
// far; with the minimum outside the box it ends on the box's nearest point.
TEST(BayesPL, RefinesToTheMinimumInTheBox)
{
    // Both runs get the same budget, LT and objective, so the gap between their results comes from
    // the local phase.
    RecordedRun local(300, 10, 3, Sphere), global(300, 10, 3, Sphere);
    RunBayesPL(local.context, 3, 300, 10);
    RunBayesP(global.context, 3, 300, 10);
    EXPECT_LT(Best(local), 1e-12);
    EXPECT_GT(Best(global), 1e-6);

    RecordedRun outside(200, 10, 3, BowlOutside);
    RunBayesPL(outside.context, 3, 200, 10);
    // No point of the box gives less than 0.25, so the difference needs no absolute value beyond
    // rounding.
    EXPECT_LT(Best(outside) - 0.25, 1e-9);

    // Not a quadratic, so BOBYQA's model does not land on the minimum at once; its minimum 1e4 + 1
    // lies far from 0, and is refined as one at 0 would be.
    RecordedRun raised(100, 10, 3,
                       [](const double* x) { return 1e4 + std::sqrt(1.0 + 100.0 * Sphere(x)); });
    RunBayesPL(raised.context, 3, 100, 10);
    // Close to the minimum the function is about 10001 + 50 * Sphere, so a gap below 1e-9 means
    // Sphere below 2e-11. Doubles near 10001 are about 2e-12 apart, which leaves the tolerance
    // within reach.
    EXPECT_LT(Best(raised) - (1e4 + 1), 1e-9);
}

// A budget too small for BOBYQA's own points leaves only the global phase: the trials of Bayes-P.
TEST(BayesPL, ItsGlobalTrialsAreThoseOfBayesP)
{
    // BOBYQA usually starts from 2N + 1 points, 7 for N = 3; with LT 2 only 5 of the 7 trials are
    // left for it.
    for (const int LT : {0, 2}) {
        RecordedRun local(7, LT, 3, Rugged), global(7, LT, 3, Rugged);
        RunBayesPL(local.context, 3, 7, LT);
        RunBayesP(global.context, 3, 7, LT);
        EXPECT_EQ(Points(local), Points(global)) << "LT " << LT;
    }
}

TEST(BayesPL, AnObjectiveErrorEndsTheRunKeepingTheTrialsBefore)
{
    static thread_local int calls, failing;
    // In the LP-tau trials, and in a local phase (LT 10 starts one at trial 10).
    for (const int call : {4, 25}) {
        // Both are statics that the lambda reads without a capture, so they are set again for each
        // pass.
        calls = 0;
        failing = call;
        RecordedRun run(300, 10, 3, [](const double* x) {
            return ++calls == failing ? std::nan("") : Sphere(x);
        });
        EXPECT_THROW(RunBayesPL(run.context, 3, 300, 10), FloatError);
        // Failing at call 25 must leave 24 trials, numbered 0 to 23, and slot 24 empty.
        EXPECT_EQ(run.trace.TrialCount, call - 1);
        EXPECT_EQ(calls, call) << "nothing is evaluated after the failure";
        EXPECT_EQ(run.trace.Points[call - 1], nullptr) << "no empty slot past the trials made";
    }
}

TEST(BayesPL, AStopRequestEndsTheRunAfterTheTrialUnderWay)
{
    static thread_local StopRequest* stop;
    static thread_local int calls, stopping;
    // Call 3 falls within the first LT = 10 trials; 40 and 150 come after them, so the stop is
    // tried early and late in the run.
    for (const int call : {3, 40, 150}) {
        StopRequest request;
        stop = &request;
        calls = 0;
        stopping = call;
        RecordedRun run(300, 10, 3, [](const double* x) {
            if (++calls == stopping)
                stop->Request();
            return Rugged(x);
        });
        run.context.stop = &request;
        EXPECT_NO_THROW(RunBayesPL(run.context, 3, 300, 10));
        // The trial that asked for the stop counts, so the number of trials equals the number of
        // that call.
        EXPECT_EQ(run.trace.TrialCount, call);
        EXPECT_EQ(calls, call);
        EXPECT_TRUE(run.trace.Stopped);
    }
}

}  // namespace
}  // namespace sodrava::test
