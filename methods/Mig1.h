#pragma once
#include "app/Progress.h"

namespace sodrava {

// Refuses N below 3 and IT outside 0..14999 (IT + 1 trials fill the point store).
void CheckMig1Settings(int IT, int LT, int N, int leastN);

// Pure random search: IT + 1 uniform trials in the box of the trace.
void RunMig1(RunContext& context, int N, int IT);

}  // namespace sodrava
