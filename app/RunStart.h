#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/MainFields.h"
#include "app/Progress.h"
#include "functions/ProgramObjective.h"
#include "methods/SettingsRefusal.h"

namespace sodrava {

// The run's settings in the order they are read: IT, LT, N (unless given), then XZ1..XZN, then
// XV1..XVN into the trace and the fields. A bad real throws ConversionError at its key with the bounds read
// before it set.
void ReadRunSettings(const ConfigFile& config, SearchTrace& trace, MainFields& fields,
                     std::optional<int> N = std::nullopt);

// The integer keys a run reads whose malformed value gives its default, one warning for each
// such key ("IT in FILE is 'abc', not a whole number; 20 is used"), in the order they are read.
std::vector<std::string> RunSettingsWarnings(const ConfigFile& config);

// Refuses, before any allocation or trial, settings that would overflow the point store or read
// outside a table; throws SettingsError.
// N below 3 is refused for the method's own function only.
void CheckRunSettings(Method method, const SearchTrace& trace, const MainFields& fields,
                      bool ownFunction = true);

// Key "R", missing = 0; throws SettingValueError when it is not a whole number, SettingsError
// below 0.
int ReadRunNumber(const ConfigFile& config);

// The host of a run's objective: its view's WhileWaiting, its stop, its trace, its front end's
// choice.
ObjectiveHost HostOf(RunContext& context);

// The run start for a view that stands for the new results window: the settings and the
// function are read and guarded and the run's objective is built (a refusal throws before
// BeginRun), then BeginRun and the method. context.objective, when set, replaces the function of
// the settings. context.keepObjective, when set, receives the objective built, so that a
// program's end sequence comes after the caller has said how the run ended.
void StartRun(Method method, RunContext& context, MainFields& fields);

}  // namespace sodrava
