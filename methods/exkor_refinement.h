#pragma once

#include "methods/exkor_line_state.h"

namespace sodrava {

enum class RefinementEnd { Finished, BudgetUsed, TooLarge };

// Successive parabolic interpolation around the centre slot cs (3 <= cs <= m+2) of a matched
// window. When it finishes, slot cs holds the last point it evaluated (or, with no trial, the line
// search's latest trial); BudgetUsed and TooLarge end the line search with 0 and -1.
RefinementEnd LocalRefinement(LineState& line, int cs);

}  // namespace sodrava
