#pragma once
#include <memory>
#include <string>
#include <vector>

#include "functions/FunctionSettings.h"
#include "functions/ProgramObjective.h"
#include "functions/RunObjective.h"

namespace sodrava {

// Every name "F" may hold: the catalogue in its order, then "formula" and "program".
std::vector<std::string> FunctionNames();

// The objective of one run over N variables, for the caller to own for the run; null for the
// method's own function (an empty name). Builds everything once (a formula is parsed here, a
// program started here), so that Value stays cheap.
// Throws FunctionError for an unknown name (naming it and listing FunctionNames()), for N below
// the dimension of a catalogue function, for a formula that does not parse or names a variable
// above N, and for a program that cannot be started. A program waits, stops and names its
// trials through the host (HostOf the run's context).
std::unique_ptr<RunObjective> MakeRunObjective(const FunctionSettings& settings, int N,
                                               const ObjectiveHost& host = {});

}  // namespace sodrava
