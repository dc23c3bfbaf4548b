#pragma once
#include <memory>

#include "functions/ExternalProgram.h"

namespace sodrava {

struct SearchTrace;

// What an objective that runs beside the run (an external program) takes from it.
struct ObjectiveHost {
    ProgramWait wait;                    // the run's stop, and the front end's hook while waiting
    bool collectStderr = false;          // the program's last error lines into the error text
    const SearchTrace* trace = nullptr;  // its TrialCount is the trial under way, for error texts
};

// What can be refused without starting the program: a time limit that is not a positive number
// (FunctionError), a blank command (ExternalProgramError, as a program that cannot start).
void CheckProgramSettings(const std::string& command, double timeLimit);

// A run's objective computed by an external program, started here for the whole run.
// Throws as CheckProgramSettings, and ExternalProgramError when the program cannot be started.
std::unique_ptr<RunObjective> MakeProgramObjective(const std::string& command, double timeLimit,
                                                   int N, const ObjectiveHost& host);

}  // namespace sodrava
