#pragma once
#include "app/Progress.h"

namespace sodrava {

// The NLopt algorithms offered as reference methods: DIRECT-L, CRS2 with local mutation,
// MLSL over a low-discrepancy sequence with BOBYQA as its local search, ISRES, and BOBYQA
// alone from the initial point of the settings ("XP").
enum class NloptMethod { DirectL, Crs2, MlslLds, Isres, Bobyqa };

// At most IT trials (IT >= 1) in the box of the trace, the library's generator seeded with
// `seed` (for the calling thread: the library keeps one generator per thread). A failure of the library ends the run with an Error naming NLopt and its
// reason; the trials made before it are kept.
void RunNlopt(RunContext& context, NloptMethod method, int N, int IT, unsigned long seed);

}  // namespace sodrava
