// The P-algorithm with a local phase: every evaluation a trial within the budget and the box,
// its global trials those of Bayes-P, its refinement, and how errors and stops end it.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "methods/BayesP.h"
#include "methods/BayesPL.h"
#include "numerics/Errors.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

// Every point the objective was asked for, in order, on this thread.
thread_local std::vector<std::vector<double>> asked;

double Record(const double* x, double value)
{
    asked.emplace_back(x, x + 3);
    return value;
}

double Bowl(const double* x)
{
    const double a = x[0] - 0.3, b = x[1] - 0.6, c = x[2] - 0.2;
    return Record(x, a * a + b * b + c * c);
}

// Many local minima: local phases end one after another.
double Rugged(const double* x)
{
    return Record(x, std::sin(40.0 * x[0]) * std::cos(31.0 * x[1]) + std::sin(17.0 * x[2] * x[0]) +
                         0.1 * x[1]);
}

// Its minimum (1.4, -0.3, 0.5) lies outside [0, 1]^3; over the box it is 0.25 at (1, 0, 0.5).
double BowlOutside(const double* x)
{
    const double a = x[0] - 1.4, b = x[1] + 0.3, c = x[2] - 0.5;
    return Record(x, a * a + b * b + c * c);
}

std::vector<std::vector<double>> Points(const RecordedRun& run)
{
    std::vector<std::vector<double>> points;
    for (int t = 0; t < run.trace.TrialCount; ++t)
        points.push_back(run.Point(t));
    return points;
}

double Best(const RecordedRun& run) { return run.trace.Values[run.trace.BestTrial]; }

TEST(BayesPL, EveryEvaluationIsATrialShownInOrderWithinTheBudgetAndTheBox)
{
    struct Case {
        int IT, LT;
        Objective objective;
    };
    for (const Case c : {Case{1, 0, Rugged}, Case{7, 0, Rugged}, Case{400, 10, Rugged},
                         Case{300, 5, Bowl}, Case{20, 30, Bowl}, Case{200, 10, BowlOutside}}) {
        SCOPED_TRACE("IT " + std::to_string(c.IT) + ", LT " + std::to_string(c.LT));
        asked.clear();
        RecordedRun run(c.IT, c.LT, 3, c.objective);
        RunBayesPL(run.context, 3, c.IT, c.LT);
        const SearchTrace& trace = run.trace;
        const int trials = std::max(c.IT, c.LT);
        ASSERT_EQ(trace.TrialCount, trials);
        EXPECT_EQ(trace.Points[trials], nullptr) << "a slot for each trial made";
        EXPECT_EQ(asked, Points(run)) << "the objective saw exactly the recorded trials, in order";
        std::string expected;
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
    RecordedRun local(300, 10, 3, Bowl), global(300, 10, 3, Bowl);
    RunBayesPL(local.context, 3, 300, 10);
    RunBayesP(global.context, 3, 300, 10);
    EXPECT_LT(Best(local), 1e-12);
    EXPECT_GT(Best(global), 1e-6);

    RecordedRun outside(200, 10, 3, BowlOutside);
    RunBayesPL(outside.context, 3, 200, 10);
    EXPECT_LT(Best(outside) - 0.25, 1e-9);
}

// A budget too small for BOBYQA's own points leaves only the global phase: the trials of Bayes-P.
TEST(BayesPL, ItsGlobalTrialsAreThoseOfBayesP)
{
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
        calls = 0;
        failing = call;
        RecordedRun run(300, 10, 3, [](const double* x) {
            return ++calls == failing ? std::nan("") : Bowl(x);
        });
        EXPECT_THROW(RunBayesPL(run.context, 3, 300, 10), FloatError);
        EXPECT_EQ(run.trace.TrialCount, call - 1);
        EXPECT_EQ(calls, call) << "nothing is evaluated after the failure";
        EXPECT_EQ(run.trace.Points[call - 1], nullptr) << "no empty slot past the trials made";
    }
}

TEST(BayesPL, AStopRequestEndsTheRunAfterTheTrialUnderWay)
{
    static thread_local StopRequest* stop;
    static thread_local int calls, stopping;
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
        EXPECT_EQ(run.trace.TrialCount, call);
        EXPECT_EQ(calls, call);
        EXPECT_TRUE(run.trace.Stopped);
    }
}

}  // namespace
}  // namespace sodrava::test
