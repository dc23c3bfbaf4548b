#pragma once

#include "methods/ExkorLineState.h"

namespace sodrava {

enum class RefinementEnd { Finished, BudgetUsed, TooLarge, Stopped };

// Successive parabolic interpolation around the centre slot cs (3 <= cs <= m+2) of a matched
// window. When it finishes, slot cs holds the last point it evaluated (or, with no trial, the line
// search's latest trial); BudgetUsed, TooLarge and Stopped end the line search with 0, -1 and
// kLineSearchStopped.
RefinementEnd LocalRefinement(LineState& line, int cs);

}  // namespace sodrava
