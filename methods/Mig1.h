#pragma once
#include "app/Progress.h"

namespace sodrava {

// Pure random search: IT + 1 uniform trials in the box of the trace.
void RunMig1(RunContext& context, int N, int IT);

}  // namespace sodrava
