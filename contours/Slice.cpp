/*
 * Samples a function over a plane through the box, for drawing beside a run. BestSoFar finds the
 * trial to cut through, PlaneThroughBest builds the plane at its point, and EvaluateSlice fills
 * the grid with an objective such as MakeSliceObjective returns. The values are stored with the
 * column running fastest, the order in which SliceGrid::At reads them.
 */
#include "contours/Slice.h"

#include <cmath>
#include <limits>

#include "app/SearchTrace.h"
#include "functions/ExternalProgram.h"
#include "functions/ObjectiveFactory.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

// Testing for the last node first also keeps a single node from dividing by zero.
double Along(const Interval& range, int node, int nodes)
{
    if (node == nodes - 1)
        return range.upper;  // the end itself, not a sum's rounding of it
    return range.lower + (range.upper - range.lower) * node / (nodes - 1);
}

}  // namespace

std::vector<double> SlicePlane::Node(int column, int row) const
{
    std::vector<double> x = base;
    x[across] = Along(acrossRange, column, columns);
    x[up] = Along(upRange, row, rows);
    return x;
}

std::optional<SliceGrid> EvaluateSlice(RunObjective& f, const SlicePlane& plane,
                                       std::stop_token stop)
{
    // Held as a local object, the guard covers each way out: the finished grid, a stop and an
    // exception.
    const FloatFlagsGuard ownArithmetic;
    SliceGrid grid{plane, {}};
    grid.values.reserve(static_cast<std::size_t>(plane.columns) * plane.rows);
    // One point is reused for the whole grid: just the two plane coordinates are rewritten, and
    // the others keep their base values.
    std::vector<double> x = plane.base;
    for (int row = 0; row < plane.rows; ++row) {
        // Asked once a row, so a stop that comes during the last row still yields a full grid.
        if (stop.stop_requested())
            return std::nullopt;
        x[plane.up] = Along(plane.upRange, row, plane.rows);
        for (int column = 0; column < plane.columns; ++column) {
            x[plane.across] = Along(plane.acrossRange, column, plane.columns);
            double value = std::numeric_limits<double>::quiet_NaN();
            try {
                value = f.Value(x.data());
            } catch (const ExternalProgramError&) {
                // Handlers are tried in order; standing first, this one passes a failed program on
                // to the caller before the next handler could make a blank node of it.
                throw;
            } catch (const FunctionError&) {
                // A node the function refuses is left blank, as one it gives no number for.
            }
            // Infinities become NaN too: ChooseLevels skips NaN alone, and an infinite value would
            // make its span infinite.
            grid.values.push_back(std::isfinite(value) ? value
                                                       : std::numeric_limits<double>::quiet_NaN());
        }
    }
    return grid;
}

bool BestSoFar::Follow(const SearchTrace& trace)
{
    const int previous = best_;
    if (trace.TrialCount < seen_) {  // a new run in the same record
        seen_ = 0;
        best_ = -1;
    }
    for (; seen_ < trace.TrialCount; ++seen_)
        if (best_ < 0 ? !std::isnan(trace.Values[seen_])
                      : trace.Values[seen_] < trace.Values[best_])
            best_ = seen_;
    return best_ != previous;
}

SlicePlane PlaneThroughBest(const SearchTrace& trace, int bestTrial, int across, int up,
                            int resolution)
{
    SlicePlane plane;
    plane.base.resize(static_cast<std::size_t>(trace.N));
    for (int i = 0; i < trace.N; ++i)
        plane.base[i] = bestTrial >= 0 ? trace.Points[bestTrial][i]
                                       : trace.Lower[i] + (trace.Upper[i] - trace.Lower[i]) / 2;
    plane.across = across;
    plane.up = up;
    plane.acrossRange = {trace.Lower[across], trace.Upper[across]};
    plane.upRange = {trace.Lower[up], trace.Upper[up]};
    plane.columns = plane.rows = resolution;
    return plane;
}

bool SliceOffered(const std::optional<FunctionSettings>& function, int N)
{
    return function && N >= 2;
}

bool SliceCallsProgram(const FunctionSettings& function) { return function.name == kProgramName; }

std::unique_ptr<RunObjective> MakeSliceObjective(const FunctionSettings& function, Method method,
                                                 int N, const StopRequest* stop)
{
    // Only this branch passes `stop` on; the methods' own functions below are catalogue formulas,
    // with no program to wait for.
    if (!function.MethodsOwn())
        return MakeRunObjective(function, N, ObjectiveHost{{{}, stop}});
    FunctionSettings own;
    own.name = method == Method::Lpmin || method == Method::Exkor ? "cos-sum" : "sin-product";
    return MakeRunObjective(own, N);
}

}  // namespace sodrava
