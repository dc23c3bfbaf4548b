// The function over a plane through the box: its grid, the plane through the best trial, the
// bands of its filled contours, their picture and colours, and the grid on a thread of its own.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "app/SearchTrace.h"
#include "contours/Levels.h"
#include "contours/Raster.h"
#include "contours/Slice.h"
#include "contours/SliceJob.h"
#include "functions/Catalogue.h"
#include "numerics/Task.h"

namespace sodrava {
namespace {

// Marks a trial or a node without a value. It equals nothing, itself included, so the checks use
// isnan or a band of -1.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Leaves the other settings at their defaults; with the name "formula" the caller still has to
// fill in the formula text.
FunctionSettings Named(const std::string& name)
{
    FunctionSettings settings;
    settings.name = name;
    return settings;
}

// Keeps every point it is asked for; its value is what `value` gives.
class Recording final : public RunObjective {
public:
    // Takes a plain function pointer, so only lambdas without captures can be passed.
    explicit Recording(double (*value)(const double*)) : value_(value) {}
    double Value(const double* x) override
    {
        // Stored before the value is computed, so a point whose function throws is recorded as
        // well.
        points.emplace_back(x, x + n);
        return value_(x);
    }
    // How many coordinates to copy from the bare pointer. It must equal the length of the plane's
    // base: a larger number would read past the point, a smaller one would lose coordinates.
    int n = 2;
    std::vector<std::vector<double>> points;

private:
    double (*value_)(const double*);
};

// A plane in two variables whose base is the origin. The indices of the across and up coordinates
// keep their defaults, the first and the second; a test that needs others, or a longer base,
// changes the result.
SlicePlane Plane(int columns, int rows, Interval across, Interval up)
{
    SlicePlane plane;
    plane.base = {0, 0};
    plane.acrossRange = across;
    plane.upRange = up;
    plane.columns = columns;
    plane.rows = rows;
    return plane;
}

// A record of the given trials, N coordinates each, over the box [lower, upper]^N.
void Fill(SearchTrace& trace, int N, double lower, double upper,
          const std::vector<std::vector<double>>& points, const std::vector<double>& values)
{
    trace.N = N;
    trace.Lower.assign(N, lower);
    trace.Upper.assign(N, upper);
    trace.Values = values;
    // The room for all points has to exist before CountTrial stores the trials one by one.
    trace.Points.Allocate(static_cast<int>(points.size()), N);
    for (std::size_t t = 0; t < points.size(); ++t)
        trace.CountTrial(static_cast<int>(t), points[t].data(), N);
}

// Nodes include both ends of each range. Five columns over [-5, 10] stand 3.75 apart, so column 2
// lies at -5 + 2 * 3.75 = 2.5; four rows over [0, 15] stand 5 apart.
TEST(SliceGridTest, NodesOfBraninHoldItsValuesAndTheBoxEnds)
{
    const CatalogueFunction& branin = *FindCatalogueFunction("branin");
    const auto f = MakeSliceObjective(Named("branin"), Method::Mig1, 2);
    const SlicePlane plane = Plane(5, 4, branin.BoxOf(0), branin.BoxOf(1));
    const std::optional<SliceGrid> grid = EvaluateSlice(*f, plane);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->values.size(), 20u);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            // Exact equality is right here, since both sides apply the same function to the same
            // coordinates.
            const std::vector<double> x = plane.Node(column, row);
            EXPECT_EQ(grid->At(column, row), branin.value(x.data(), 2)) << column << ',' << row;
        }
    EXPECT_EQ(plane.Node(0, 0), (std::vector<double>{-5, 0}));
    EXPECT_EQ(plane.Node(4, 3), (std::vector<double>{10, 15}));
    EXPECT_EQ(plane.Node(2, 0)[0], 2.5);
}

TEST(SliceGridTest, OtherCoordinatesStayAtTheBestTrialsPoint)
{
    SearchTrace trace;
    // Trial 1 has the least of the values 7, 2 and 5, so its point {1, 2, -0.5, 2.5} becomes the
    // base of the plane.
    Fill(trace, 4, -1, 3, {{0.5, 0.5, 0.5, 0.5}, {1, 2, -0.5, 2.5}, {0, 0, 0, 0}}, {7, 2, 5});
    BestSoFar best;
    ASSERT_TRUE(best.Follow(trace));
    ASSERT_EQ(best.Trial(), 1);

    // Indices count from zero: 3 runs across and 1 up, with three nodes each way, hence nine
    // calls. Coordinates 0 and 2 stay at 1 and -0.5.
    const SlicePlane plane = PlaneThroughBest(trace, best.Trial(), 3, 1, 3);
    Recording f([](const double* x) { return x[0]; });
    f.n = 4;
    ASSERT_TRUE(EvaluateSlice(f, plane));
    ASSERT_EQ(f.points.size(), 9u);
    for (const std::vector<double>& x : f.points) {
        EXPECT_EQ(x[0], 1);
        EXPECT_EQ(x[2], -0.5);
    }
    // Coordinate 4 runs across, coordinate 2 up, each over the whole box.
    EXPECT_EQ(f.points.front(), (std::vector<double>{1, -1, -0.5, -1}));
    // The first and last points also fix the order of evaluation, from the lower left node to the
    // upper right one.
    EXPECT_EQ(f.points.back(), (std::vector<double>{1, 3, -0.5, 3}));

    // Before the first trial the plane goes through the middle of the box.
    EXPECT_EQ(PlaneThroughBest(trace, -1, 0, 1, 3).base, (std::vector<double>{1, 1, 1, 1}));
}

// The five columns lie at 0, 0.25, 0.5, 0.75 and 1. Column 0 gives -inf, column 2 a NaN and column
// 4 throws FunctionError; all three must end as NaN without stopping the rest of the grid.
TEST(SliceGridTest, NodesWithoutAFiniteValueAreBlankAndTheStatusIsGivenBack)
{
    Recording f([](const double* x) {
        if (x[0] == 1)
            throw FunctionError("refused");
        return x[0] == 0 ? std::log(x[0]) : x[0] == 0.5 ? std::sqrt(-x[0]) : x[0];
    });
    // Cleared first, so that a flag found afterwards can only come from the evaluation: log(0)
    // raises FE_DIVBYZERO and sqrt(-0.5) raises FE_INVALID.
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::optional<SliceGrid> grid = EvaluateSlice(f, Plane(5, 2, {0, 1}, {0, 1}));
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO | FE_INVALID), 0);
    ASSERT_TRUE(grid);
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(std::isnan(grid->At(0, row)));  // log 0: -inf
        EXPECT_EQ(grid->At(1, row), 0.25);
        EXPECT_TRUE(std::isnan(grid->At(2, row)));  // sqrt of a negative
        EXPECT_TRUE(std::isnan(grid->At(4, row)));  // refused
    }
}

// The stop is requested before the call, so no node is evaluated and the result is empty, not a
// grid filled in part.
TEST(SliceGridTest, AStopBeforeTheLastRowGivesNoGrid)
{
    Recording f([](const double* x) { return x[0]; });
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(EvaluateSlice(f, Plane(3, 3, {0, 1}, {0, 1}), stop.get_token()));
    EXPECT_TRUE(f.points.empty());
}

TEST(BestSoFarTest, FollowsTheLeastValueTheEarliestOfEqualOnesAndNeverNaN)
{
    SearchTrace trace;
    Fill(trace, 2, 0, 1, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {kNaN, 3, 1, 1, 0.5});
    // Lowering the count after Fill makes the trace look like a run under way: Follow must ignore
    // the values beyond it. The one trial counted here is NaN, so there is no best yet.
    trace.TrialCount = 1;
    BestSoFar best;
    EXPECT_FALSE(best.Follow(trace));
    EXPECT_EQ(best.Trial(), -1);
    trace.TrialCount = 4;
    // Follow returns true only when the best trial changes. Trials 2 and 3 both have the value 1
    // and the earlier one wins; the repeated call below finds nothing new and returns false.
    EXPECT_TRUE(best.Follow(trace));
    EXPECT_EQ(best.Trial(), 2);
    EXPECT_FALSE(best.Follow(trace));
    trace.TrialCount = 5;
    EXPECT_TRUE(best.Follow(trace));
    EXPECT_EQ(best.Trial(), 4);
}

// A plane needs two variables, so N = 1 is turned down even for a function that can be evaluated.
TEST(SliceOfferedTest, TwoVariablesAndAFunctionTheSettingsName)
{
    FunctionSettings formula = Named("formula");
    formula.formula = "x1*x2";
    const struct {
        // No value means that no function is known, and nothing is offered. Default settings are a
        // different case: they stand for the method's own function and are offered.
        std::optional<FunctionSettings> function;
        int N;
        bool offered;
    } cases[] = {
        {formula, 2, true},           {formula, 1, false},           {Named("branin"), 2, true},
        {Named("bbob-f8"), 5, true},  {FunctionSettings{}, 3, true}, {Named("program"), 2, true},
        {Named("program"), 1, false}, {std::nullopt, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliceOffered(c.function, c.N), c.offered)
            << (c.function ? c.function->name : "none") << " N = " << c.N;
    // Only a program's nodes are calls the user is asked about.
    EXPECT_TRUE(SliceCallsProgram(Named("program")));
    for (const FunctionSettings& free : {formula, Named("branin"), FunctionSettings{}})
        EXPECT_FALSE(SliceCallsProgram(free)) << free.name;
}

// Settings without a name leave the choice to the method. Lpmin, Exkor and Bayes have functions of
// their own, while PagmoCmaes uses the same one as Mig1.
TEST(SliceObjectiveTest, TheMethodsOwnFunctionIsTheOneItsRunsMinimise)
{
    const double x[] = {0.3, 0.7, 1.9};
    EXPECT_EQ(MakeSliceObjective({}, Method::Lpmin, 3)->Value(x), LpminObjective(x));
    EXPECT_EQ(MakeSliceObjective({}, Method::Exkor, 3)->Value(x), ExkorObjective(x));
    EXPECT_EQ(MakeSliceObjective({}, Method::Bayes, 3)->Value(x), BayesObjective(x));
    EXPECT_EQ(MakeSliceObjective({}, Method::PagmoCmaes, 3)->Value(x), Mig1Objective(x));
}

TEST(SliceJobTest, ItsGridIsTheOneMadeHereAndAFailureIsKept)
{
    SlicePlane plane = Plane(7, 6, {-5, 5}, {-5, 5});
    // The length of the base makes this a problem in three variables; x1 runs across, x3 up, and
    // x2 stays at 0.
    plane.base = {0, 0, 0};
    plane.up = 2;
    FunctionSettings formula = Named("formula");
    formula.formula = "x1^2 + 3*x3 - x2";
    SliceJob job(formula, Method::Mig1, plane);
    const auto here = EvaluateSlice(*MakeSliceObjective(formula, Method::Mig1, 3), plane);
    // The grid and the failure are asked for only once the job is ready; yield lets the job's
    // thread run meanwhile.
    while (!job.Ready())
        std::this_thread::yield();
    ASSERT_TRUE(job.Grid());
    // Comparing whole vectors works because this formula gives a finite value at every node; one
    // NaN would make equal grids differ.
    EXPECT_EQ(job.Grid()->values, here->values);

    // An error on the job's thread must not escape it. The job still becomes ready, or this loop
    // would never end, and keeps the message, which names the function.
    SliceJob failing(Named("no-such-function"), Method::Mig1, plane);
    while (!failing.Ready())
        std::this_thread::yield();
    EXPECT_FALSE(failing.Grid());
    EXPECT_NE(failing.Failure().find("no-such-function"), std::string::npos);
}

// The values run from 2 to 12, so ten bands are each 1 wide. The NaN added at the end must not
// affect the bounds.
TEST(ContourLevelsTest, EvenBandsForAnEvenSpread)
{
    std::vector<double> values;
    for (int k = 0; k <= 100; ++k)
        values.push_back(2 + k * 0.1);
    values.push_back(kNaN);
    const ContourLevels levels = ChooseLevels(values, 10);
    EXPECT_FALSE(levels.logarithmic);
    ASSERT_EQ(levels.Bands(), 10);
    for (int k = 0; k <= 10; ++k)
        EXPECT_NEAR(levels.bounds[k], 2 + k, 1e-12);
    // Exact, unlike the inner bounds: the last bound is the greatest value itself, with no
    // rounding.
    EXPECT_EQ(levels.bounds.back(), 12);
}

TEST(ContourLevelsTest, LogarithmicBandsWhereTheValuesSpanDecades)
{
    // Rosenbrock's and Branin's valleys lie decades below their walls; a bowl's and a slope's
    // values spread evenly.
    const struct {
        const char* function;  // a catalogue name or a formula
        Interval across, up;
        bool logarithmic;
    } cases[] = {
        {"rosenbrock", {-2, 2}, {-1, 3}, true},
        {"branin", {-5, 10}, {0, 15}, true},
        {"x1^2 + x2^2", {-1, 1}, {-1, 1}, false},
        {"3*x1 - x2", {0, 1}, {0, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        FunctionSettings f = Named(c.function);
        // A name the catalogue does not have is taken as the text of a formula.
        if (!FindCatalogueFunction(c.function)) {
            f = Named("formula");
            f.formula = c.function;
        }
        const auto grid =
            EvaluateSlice(*MakeSliceObjective(f, Method::Mig1, 2), Plane(60, 60, c.across, c.up));
        ASSERT_TRUE(grid);
        const ContourLevels levels = ChooseLevels(grid->values, 10);
        ASSERT_EQ(levels.logarithmic, c.logarithmic);
        ASSERT_EQ(levels.Bands(), 10);
        if (!c.logarithmic)
            continue;
        // Distances are taken from the lowest bound, since it is these that grow by a constant
        // factor, not the bounds themselves. With distances 1, 2, 4 each ratio would be 2. The
        // lowest bound is at distance 0 and cannot be a divisor, so k starts at 1.
        const double lo = levels.bounds[0];
        for (int k = 1; k + 1 < 10; ++k)  // the gaps above the floor grow by one factor
            EXPECT_NEAR((levels.bounds[k + 1] - lo) / (levels.bounds[k] - lo),
                        (levels.bounds[2] - lo) / (levels.bounds[1] - lo), 1e-9);
        EXPECT_GT((levels.bounds[10] - lo) / (levels.bounds[1] - lo), 40);  // decades apart
        // The lowest band holds the floor of the valley, not most of the plane.
        int inLowest = 0;
        for (const double v : grid->values)
            inLowest += levels.BandOf(v) == 0;
        // 60 by 60 nodes make 3600, so fewer than a tenth of them may fall into the lowest band.
        EXPECT_LT(inLowest, 360);
    }
}

// Equal values leave no range to divide, so they get one band instead of ten; without a finite
// value there are no bands, and BandOf gives -1 for every number.
TEST(ContourLevelsTest, OneBandForAConstantNoneWithoutANumberAndBandsAtTheirEdges)
{
    const std::vector<double> constant(9, 4.5);
    const ContourLevels one = ChooseLevels(constant, 10);
    EXPECT_EQ(one.Bands(), 1);
    EXPECT_EQ(one.BandOf(4.5), 0);

    const ContourLevels none = ChooseLevels(std::vector<double>{kNaN, kNaN}, 10);
    EXPECT_EQ(none.Bands(), 0);
    EXPECT_EQ(none.BandOf(1), -1);

    const ContourLevels four = ChooseLevels(std::vector<double>{0, 1, 2, 3, 4}, 4);
    ASSERT_EQ(four.bounds, (std::vector<double>{0, 1, 2, 3, 4}));
    // A value on an inner bound belongs to the band above it, so 1 is in band 1, but the top bound
    // 4 stays in the last band. Values outside the bounds go to the nearest end band, and NaN to
    // none.
    const struct {
        double value;
        int band;
    } cases[] = {{-1, 0}, {0, 0}, {0.99, 0}, {1, 1}, {3.5, 3}, {4, 3}, {9, 3}, {kNaN, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(four.BandOf(c.value), c.band) << c.value;
}

TEST(BandRasterTest, BandsFollowTheFunctionAcrossAndUp)
{
    for (const int up : {0, 1}) {
        // The unary plus turns each lambda into a function pointer; two lambdas have different
        // types, which the conditional could not join.
        Recording f(up ? +[](const double* x) { return x[1]; }
                       : +[](const double* x) { return x[0]; });
        const auto grid = EvaluateSlice(f, Plane(6, 5, {0, 1}, {0, 1}));
        // The values run from 0 to 1, so each band is 0.1 wide and the band is the whole part of
        // ten times the share.
        const ContourLevels levels = ChooseLevels(grid->values, 10);
        ASSERT_FALSE(levels.logarithmic);
        const std::vector<int> bands = BandRaster(*grid, levels, 100, 50);
        ASSERT_EQ(bands.size(), 5000u);
        for (int py = 0; py < 50; ++py)
            for (int px = 0; px < 100; ++px) {
                // A pixel's centre, as a share of the plane along the coordinate that varies.
                const double share = up ? 1 - (py + 0.5) / 50 : (px + 0.5) / 100;
                // Pixel rows count from the top while the plane counts from the bottom, hence the
                // 1 - for up: row 0 has the share 0.99 and band 9, row 49 the share 0.01 and band
                // 0. Pixel centres never fall on a bound, so rounding cannot move one into the
                // next band.
                ASSERT_EQ(bands[py * 100 + px], static_cast<int>(share * 10))
                    << "up " << up << " pixel " << px << ',' << py;
            }
    }
}

TEST(BandRasterTest, PixelsNextToABlankNodeAreBlank)
{
    // Three by three nodes make four cells, and the blank node in the middle is a corner of each.
    SliceGrid grid{Plane(3, 3, {0, 1}, {0, 1}), {0, 1, 2, 3, kNaN, 5, 6, 7, 8}};
    const std::vector<int> bands = BandRaster(grid, ChooseLevels(grid.values, 4), 4, 4);
    for (const int band : bands)
        EXPECT_EQ(band, -1);  // every pixel lies in a cell with the middle node
}

// The picture's y grows downwards, so the lower left corner is at y = 200, the full height. Places
// are measured to the picture's edges, so 300 and 200 can occur although they lie past the last
// pixel. The middle gives (2.5 + 5) / 15 * 300 = 150.
TEST(BandRasterTest, PointsPlacedFromTheLowerLeftToTheUpperRight)
{
    SlicePlane plane = Plane(2, 2, {-5, 10}, {0, 15});
    const double lowerLeft[] = {-5, 0}, upperRight[] = {10, 15}, middle[] = {2.5, 7.5};
    const PixelPlace a = PlaceOnPicture(plane, lowerLeft, 300, 200);
    const PixelPlace b = PlaceOnPicture(plane, upperRight, 300, 200);
    const PixelPlace c = PlaceOnPicture(plane, middle, 300, 200);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 200);
    EXPECT_EQ(b.x, 300);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(c.x, 150);
    EXPECT_EQ(c.y, 100);
}

TEST(SequentialColourTest, BrightnessRisesAllTheWayFromDarkToBright)
{
    // The weights add up to 1, so the result stays in the range of the colour channels.
    const auto luma = [](const Rgb& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; };
    // Below any brightness, so that pure black at k = 0 would still pass the strict comparison.
    double previous = -1;
    for (int k = 0; k <= 100; ++k) {
        const double now = luma(SequentialColour(k / 100.0));
        EXPECT_GT(now, previous) << k;
        previous = now;
    }
    // Bands count from zero, so 0 and 9 are the darkest and brightest of ten.
    EXPECT_LT(luma(BandColour(0, 10)), 60);
    EXPECT_GT(luma(BandColour(9, 10)), 200);
}

}  // namespace
}  // namespace sodrava
