#pragma once
#include <memory>

#include "app/Progress.h"

namespace sodrava {

// The state of one Exkor run; the trace's Points refer to its vectors.
struct TExkoras;

std::shared_ptr<TExkoras> NewExkorState();
// Coordinate search with the statistical line search; reads its own settings from the config.
void RunExkor(TExkoras& state, RunContext& context);

}  // namespace sodrava
