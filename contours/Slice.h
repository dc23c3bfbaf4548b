#pragma once
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "app/MethodTraits.h"
#include "app/StopRequest.h"
#include "functions/Catalogue.h"
#include "functions/FunctionSettings.h"
#include "functions/RunObjective.h"

namespace sodrava {

struct SearchTrace;

// A plane through the box: coordinates `across` and `up` (counted from 0) run over their
// bounds, every other one is held at its value in `base`.
struct SlicePlane {
    std::vector<double> base;
    int across = 0;
    int up = 1;
    Interval acrossRange{0, 1};
    Interval upRange{0, 1};
    int columns = 2;  // nodes along `across`, at least 2
    int rows = 2;     // nodes along `up`, at least 2

    // The point of node (column, row): the ends of each range are nodes.
    std::vector<double> Node(int column, int row) const;
};

// The function's values at the plane's nodes, row by row from the lower end of `up`; NaN where
// the function gave no finite value.
struct SliceGrid {
    SlicePlane plane;
    std::vector<double> values;

    double At(int column, int row) const { return values[row * plane.columns + column]; }
};

// Evaluates every node with f; none when `stop` asks before the last row. A node the function
// refuses is blank; a program that fails ends the grid (its ExternalProgramError). The
// floating-point status is given back as it was found, so the view's arithmetic never reaches a
// run's checks.
std::optional<SliceGrid> EvaluateSlice(RunObjective& f, const SlicePlane& plane,
                                       std::stop_token stop = {});

// The best trial among those counted so far: the least value, the earliest of equal ones,
// a value that is not a number never. Follows a run trial by trial.
class BestSoFar {
public:
    // Takes in the trials counted since the last call; whether the best changed.
    bool Follow(const SearchTrace& trace);
    int Trial() const { return best_; }  // -1 before the first

private:
    int seen_ = 0;
    int best_ = -1;
};

// The plane over coordinates `across` and `up` with the others at the best trial's point (at the
// middle of the box before the first trial), `resolution` nodes along each.
SlicePlane PlaneThroughBest(const SearchTrace& trace, int bestTrial, int across, int up,
                            int resolution);

// Whether the function of a run can be drawn over a plane: two variables at least, and a function
// the settings name (none when the run's objective came from elsewhere).
bool SliceOffered(const std::optional<FunctionSettings>& function, int N);
// Whether each node is a call of an external program, to be drawn only when the user agrees.
bool SliceCallsProgram(const FunctionSettings& function);

// A function of its own for the view, equal to the run's: built afresh so that nothing of it is
// shared with the run (a program is started again for it). The method's own function is the
// catalogue's formula it computes. `stop` ends the wait for a program's answer.
std::unique_ptr<RunObjective> MakeSliceObjective(const FunctionSettings& function, Method method,
                                                 int N, const StopRequest* stop = nullptr);

}  // namespace sodrava
