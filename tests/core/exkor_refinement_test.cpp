#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/exkor_line_fixture.h"
#include "methods/ExkorModel.h"
#include "methods/ExkorRefinement.h"

namespace sodrava {
namespace {

double Square(const double* x) { return x[0] * x[0]; }
double SquareAt04(const double* x) { return (x[0] - 0.4) * (x[0] - 0.4); }
double SquareAt02(const double* x) { return (x[0] - 0.2) * (x[0] - 0.2); }
double Huge(const double*) { return 1e9; }

class LocalRefinementTest : public test::ExkorLineFixture {
protected:
    // Points in slots 3..7 (m = 5); the bracket around cs is set by Put.
    void Put(int slot, double x, Objective f)
    {
        arrays.TrialX[slot] = x;
        arrays.TrialY[slot] = f(&x);
    }
    RefinementEnd Refine(LineState& line, int cs)
    {
        line.m = 5;
        line.fmax = 1.0;
        return LocalRefinement(line, cs);
    }
};

TEST_F(LocalRefinementTest, ExactParabolaTakesTwoTrialsAtTheVertex)
{
    // The first step is measured from the left guard abscissa, so it does not converge by itself.
    arrays.TrialX[0] = -0.5;
    Put(4, 0.0, SquareAt04);
    Put(5, 0.5, SquareAt04);
    Put(6, 1.0, SquareAt04);
    best = 0.01;
    LineState line = Line(SquareAt04, 100);
    ASSERT_EQ(Refine(line, 5), RefinementEnd::Finished);

    const std::vector<double> x = TrialAbscissae();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], 0.4, 1e-15);
    EXPECT_NEAR(x[1], 0.4, 1e-15);
    EXPECT_EQ(arrays.TrialX[5], x[1]);
    EXPECT_EQ(arrays.TrialY[5], trace.Values[1]);
    EXPECT_LT(best, 1e-30);
    EXPECT_EQ(line.c, AspirationLevel(best, line.fmax));
}

TEST_F(LocalRefinementTest, AStoppedRunEndsItAfterTheTrialUnderWay)
{
    // The parabola of ExactParabolaTakesTwoTrialsAtTheVertex, stopped during its first trial.
    arrays.TrialX[0] = -0.5;
    Put(4, 0.0, SquareAt04);
    Put(5, 0.5, SquareAt04);
    Put(6, 1.0, SquareAt04);
    best = 0.01;
    StopRequest stop;
    stop.Request();
    LineState line = Line(SquareAt04, 100);
    line.stop = &stop;
    ASSERT_EQ(Refine(line, 5), RefinementEnd::Stopped);
    ASSERT_EQ(TrialAbscissae().size(), 1u);
    EXPECT_TRUE(trace.Stopped);
    EXPECT_EQ(line.xLast, TrialAbscissae()[0]);
    EXPECT_LT(best, 1e-30) << "the trial is kept as the record";
}

TEST_F(LocalRefinementTest, FirstStepIsMeasuredFromTheLeftGuardAbscissa)
{
    // The vertex lies 5e-7 left of the centre and matches its prediction to 1e-12: measured from
    // the centre the step would already have converged.
    arrays.TrialX[0] = -10.0;
    Put(4, -1.0, Square);
    Put(5, 0.0, Square);
    arrays.TrialX[6] = 1.0;
    arrays.TrialY[6] = 1.0 + 2e-6;
    LineState line = Line(Square, 2);
    EXPECT_EQ(Refine(line, 5), RefinementEnd::BudgetUsed);
    const std::vector<double> x = TrialAbscissae();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_NEAR(x[0], -5e-7, 1e-12);
}

TEST_F(LocalRefinementTest, VertexValueEqualToThePredictionFinishesAfterOneTrial)
{
    // Through (-1, 1), (0.25, 0.0625), (1, 1) on x^2 the vertex 0 and its value 0 come out exactly.
    Put(4, -1.0, Square);
    Put(5, 0.25, Square);
    Put(6, 1.0, Square);
    best = 0.0625;
    LineState line = Line(Square, 100);
    ASSERT_EQ(Refine(line, 5), RefinementEnd::Finished);
    EXPECT_EQ(TrialAbscissae(), std::vector<double>{0.0});
    EXPECT_EQ(arrays.TrialX[5], 0.0);
    EXPECT_EQ(arrays.TrialY[5], 0.0);
}

TEST_F(LocalRefinementTest, DegenerateBracketPutsTheLatestTrialInTheCentre)
{
    arrays.TrialX[4] = 0.0;
    arrays.TrialY[4] = 2.0;
    arrays.TrialX[5] = 0.5;
    arrays.TrialY[5] = 2.0;  // flat: no parabola
    arrays.TrialX[6] = 1.0;
    arrays.TrialY[6] = 3.0;
    LineState line = Line(Square, 100);
    line.xLast = 0.7;
    line.vLast = 2.5;
    ASSERT_EQ(Refine(line, 5), RefinementEnd::Finished);
    EXPECT_EQ(trace.TrialCount, 0);
    EXPECT_EQ(arrays.TrialX[5], 0.7);
    EXPECT_EQ(arrays.TrialY[5], 2.5);
}

TEST_F(LocalRefinementTest, BudgetIsTestedRightAfterEachTrial)
{
    Put(4, 0.0, SquareAt04);
    Put(5, 0.5, SquareAt04);
    Put(6, 1.0, SquareAt04);
    best = 0.01;
    LineState line = Line(SquareAt04, 1);
    EXPECT_EQ(Refine(line, 5), RefinementEnd::BudgetUsed);
    EXPECT_EQ(line.k, 1);
    EXPECT_EQ(arrays.TrialX[5], 0.5);  // the centre keeps its point when the line search ends
}

TEST_F(LocalRefinementTest, ValueTooLargeEndsTheLineSearch)
{
    Put(4, 0.0, SquareAt04);
    Put(5, 0.5, SquareAt04);
    Put(6, 1.0, SquareAt04);
    best = 0.01;
    LineState line = Line(Huge, 100);
    EXPECT_EQ(Refine(line, 5), RefinementEnd::TooLarge);
    EXPECT_EQ(presenter.boxes, std::vector<MessageBox>{Box("function value too large")});
    EXPECT_EQ(best, 0.01);
}

// At an end of the line the bracket's guard member is re-mirrored after every update of one kind;
// away from the ends the first update locks it. Each case is x^2 around 0 with a budget of three.
struct MirrorCase {
    const char* name;
    int cs;
    double outer;  // the member of the bracket that is a point (slot cs-1 or cs+1)
    std::vector<double> trials;
};

class GuardMirroringTest : public LocalRefinementTest,
                           public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(GuardMirroringTest, FollowsTheBracketUpdates)
{
    const MirrorCase& c = GetParam();
    const int point = c.outer > 0 ? c.cs + 1 : c.cs - 1;
    const int guard = c.outer > 0 ? c.cs - 1 : c.cs + 1;
    arrays.TrialX[0] = -10.0;
    Put(c.cs, 0.0, Square);
    Put(point, c.outer, Square);
    // The guard half a step beyond the centre, with the value of the point opposite.
    arrays.TrialX[guard] = ExtendBeyond(0.0, c.outer);
    arrays.TrialY[guard] = arrays.TrialY[point];
    LineState line = Line(Square, 3);
    Refine(line, c.cs);

    const std::vector<double> x = TrialAbscissae();
    ASSERT_EQ(x.size(), c.trials.size());
    for (std::size_t t = 0; t < x.size(); ++t)
        EXPECT_NEAR(x[t], c.trials[t], 1e-12) << "trial " << t;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GuardMirroringTest,
    ::testing::Values(
        // Guard on the left (slot 2) for cs = 3: the vertex halves towards 0 four times a step.
        MirrorCase{"LeftEnd", 3, 1.0, {0.25, 0.0625, 0.015625}},
        MirrorCase{"RightEnd", 7, -1.0, {-0.25, -0.0625, -0.015625}},
        // Away from the ends the first update locks: the far point stays in the bracket.
        MirrorCase{"Middle", 5, 1.0, {0.25, 1.0 / 12.0, 0.03}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalRefinementTest, UpdateOfTheOtherKindLocksTheGuard)
{
    // cs = 3 on (x - 0.2)^2: the first trial (0.25) improves on the right, which locks the left
    // guard; the later improvements on the left then leave it alone and the vertex stays at 0.2
    // (re-mirrored it would move to 0.2125).
    arrays.TrialX[0] = -0.5;
    Put(3, 0.0, SquareAt02);
    Put(4, 1.0, SquareAt02);
    arrays.TrialX[2] = -0.5;
    arrays.TrialY[2] = arrays.TrialY[4];
    best = arrays.TrialY[3];
    LineState line = Line(SquareAt02, 3);
    Refine(line, 3);

    const std::vector<double> x = TrialAbscissae();
    ASSERT_GE(x.size(), 3u);
    EXPECT_NEAR(x[0], 0.25, 1e-15);
    EXPECT_NEAR(x[1], 0.2, 1e-12);
    EXPECT_NEAR(x[2], 0.2, 1e-12);
}

}  // namespace
}  // namespace sodrava
