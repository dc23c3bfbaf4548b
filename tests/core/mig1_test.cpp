// Mig1: pure random search, its trial order and its reports.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "methods/Mig1.h"
#include "numerics/SequenceData.h"
#include "support/BatchSupport.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

using Kind = ViewCall::Kind;

TEST(Mig1, ReportsEveryTrialInTheOrderOfItsSteps)
{
    RecordedRun run(20, 5, 3);
    RunMig1(run.context, 3, 20);
    const SearchTrace& trace = run.trace;
    // Trials run from 0 to IT inclusive, so a budget of 20 makes 21.
    ASSERT_EQ(trace.TrialCount, 21);
    ASSERT_EQ(trace.Values.size(), 21u);

    // Rebuilds the expected call letters from the recorded values: C for the current trial, V for
    // its plotted value, X for its marker, and B when the trial becomes the best.
    std::string expected;
    // The first value below this start counts as a best; after that the comparison is strict, so
    // an equal value adds no B.
    double best = 1.796e16;
    for (int t = 0; t <= 20; ++t) {
        expected += "CVX";
        if (trace.Values[t] < best) {
            best = trace.Values[t];
            expected += "B";
        }
    }
    ASSERT_EQ(run.view.Letters(), expected);
    EXPECT_EQ(trace.BestTrial, 10);

    // Index into the recorded calls. It moves by three for each trial and by one more when a best
    // report follows, so it cannot be computed from t alone.
    std::size_t c = 0;
    for (int t = 0; t <= 20; ++t) {
        const ViewCall& current = run.view.calls[c++];
        EXPECT_EQ(current.value, trace.Values[t]);
        EXPECT_EQ(current.point, run.Point(t));
        EXPECT_EQ(current.trialCount, t) << "the point is stored after the reports";
        const ViewCall& plot = run.view.calls[c++];
        // The view receives the trace's own array, not a copy, so the address itself is compared.
        EXPECT_EQ(plot.values, trace.Values.data());
        EXPECT_EQ(plot.scale, 21);
        EXPECT_EQ(plot.index, t);
        EXPECT_EQ(plot.value, trace.Values[t]);
        const ViewCall& marker = run.view.calls[c++];
        EXPECT_EQ(marker.lower, trace.Lower.data());
        EXPECT_EQ(marker.upper, trace.Upper.data());
        EXPECT_EQ(marker.scale, 21);
        EXPECT_EQ(marker.index, t);
        EXPECT_EQ(marker.point, run.Point(t));
        // The size check comes first because the last trial may have no best report after its
        // marker, which leaves c at the end of the list.
        if (c < run.view.calls.size() && run.view.calls[c].kind == Kind::ReportBest) {
            EXPECT_EQ(run.view.calls[c].point, run.Point(t));
            ++c;
        }
    }
    // Slot IT + 1 is provided but never written; nothing beyond it.
    ASSERT_NE(trace.Points[21], nullptr);
    EXPECT_EQ(run.Point(21), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(trace.Points[22], nullptr);
}

// The loop bound includes IT, so even IT = 0 runs trial 0, and the plot scale IT + 1 is then 1.
TEST(Mig1, NoBudgetStillMakesOneTrialWhichIsTheBest)
{
    RecordedRun run(0, 5, 3);
    RunMig1(run.context, 3, 0);
    EXPECT_EQ(run.view.Letters(), "CVXB");
    EXPECT_EQ(run.trace.TrialCount, 1);
    EXPECT_EQ(run.trace.BestTrial, 0);
    EXPECT_EQ(run.view.calls[1].scale, 1);
}

TEST(Mig1, EqualValuesKeepTheEarliestTrialBest)
{
    // A constant objective makes all seven trials tie; the first is reported as best and the later
    // ones must not replace it.
    RecordedRun run(6, 5, 3, [](const double*) { return 2.5; });
    RunMig1(run.context, 3, 6);
    EXPECT_EQ(run.view.Of(Kind::ReportBest).size(), 1u);
    EXPECT_EQ(run.trace.BestTrial, 0);
}

TEST(Mig1, EqualBoundsFixTheirCoordinateYetStillDrawForIt)
{
    // Both runs draw from the same sequence, with one draw for each coordinate in turn. If the
    // fixed coordinate skipped its draw, coordinate 2 and all later trials would shift, and the
    // comparisons of b[0] and b[2] would fail.
    RecordedRun free(30, 5, 3);
    RunMig1(free.context, 3, 30);
    RecordedRun fixed(30, 5, {0, 0.3, 0}, {1, 0.3, 1});
    RunMig1(fixed.context, 3, 30);
    for (int t = 0; t <= 30; ++t) {
        const std::vector<double> a = free.Point(t);
        const std::vector<double> b = fixed.Point(t);
        EXPECT_EQ(b[1], 0.3);
        EXPECT_EQ(b[0], a[0]);
        EXPECT_EQ(b[2], a[2]);
    }
}

TEST(Mig1, RepeatsEveryTrialFromTheSequenceFile)
{
    RecordedRun first(50, 5, 4);
    RunMig1(first.context, 4, 50);
    // The second run must start the sequence afresh: any generator state left over from the first
    // would change its points. The values are therefore compared exactly.
    RecordedRun second(50, 5, 4);
    RunMig1(second.context, 4, 50);
    EXPECT_EQ(first.trace.Values, second.trace.Values);
    for (int t = 0; t <= 50; ++t)
        EXPECT_EQ(first.Point(t), second.Point(t));
}

TEST(Mig1, AMissingSequenceFileEndsTheRunBeforeAnyTrial)
{
    RecordedRun run(20, 5, 3);
    // The path is replaced after the run is set up, which works because RunMig1 itself reads the
    // file from the context.
    run.context.nrfile = GoldenFile("no-such-nrfile.txt");
    try {
        RunMig1(run.context, 3, 20);
        // Reached when nothing was thrown; FAIL records the failure and returns from the test.
        FAIL();
    } catch (const IoError& error) {
        EXPECT_EQ(error.Code(), 2);
        EXPECT_STREQ(error.what(), "File not found");
    }
    // The file must be read before the first report, so the view has seen nothing when the error
    // arrives.
    EXPECT_TRUE(run.view.calls.empty());
}

// An objective that goes wrong at the first trial, with the exact error text it must lead to; name
// becomes the suffix of the test's name.
struct FloatCase {
    const char* name;
    Objective objective;
    const char* message;
};

// GoogleTest finds this overload through the namespace of FloatCase and prints the name in place
// of the raw bytes of the struct.
void PrintTo(const FloatCase& c, std::ostream* out) { *out << c.name; }

class TrialFloatError : public ::testing::TestWithParam<FloatCase> {};

// The trial is neither shown nor recorded: the error stands where the NaN or infinity would.
TEST_P(TrialFloatError, EndsTheRunInsteadOfRecordingTheValue)
{
    RecordedRun run(20, 5, 3, GetParam().objective);
    try {
        RunMig1(run.context, 3, 20);
        FAIL();
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_TRUE(run.view.calls.empty());
    EXPECT_EQ(run.trace.TrialCount, 0);
}

// The first three objectives raise a floating-point exception flag while computing: 1 / 0, the
// root of a negative number, and a product of at least 1e309. The two quiet ones return a
// ready-made infinity or NaN that raises no flag, so checking the flags alone would miss them; the
// value must be examined as well. The infinity is reported as an overflow and the NaN as an
// invalid operation.
INSTANTIATE_TEST_SUITE_P(
    Objectives, TrialFloatError,
    ::testing::Values(
        FloatCase{"division", [](const double* x) { return 1.0 / (x[0] - x[0]); },
                  "Floating point division by zero"},
        FloatCase{"invalid", [](const double* x) { return std::sqrt(-1.0 - x[0]); },
                  "Invalid floating point operation"},
        FloatCase{"overflow", [](const double* x) { return 1e308 * (x[0] + 1.0) * 10.0; },
                  "Floating point overflow"},
        FloatCase{"quietInfinity",
                  [](const double*) { return std::numeric_limits<double>::infinity(); },
                  "Floating point overflow"},
        FloatCase{"quietNaN",
                  [](const double*) { return std::numeric_limits<double>::quiet_NaN(); },
                  "Invalid floating point operation"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sodrava::test
