#pragma once
#include "app/Progress.h"

namespace sodrava {

// The seed of a library's generator for this run: 32 bits of the first draw of the run's own
// generator, which restarts from the sequence data (and the run number) at every run.
unsigned long LibrarySeed(RunContext& context);

}  // namespace sodrava
