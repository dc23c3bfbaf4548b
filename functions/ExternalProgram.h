#pragma once
#include <string>
#include <vector>

#include "functions/ProgramProcess.h"
#include "functions/RunObjective.h"

namespace sodrava {

struct ExternalProgramSettings {
    std::string command;         // run by /bin/sh -c in the current folder
    int dimension = 0;           // N: coordinates per line
    double timeLimit = 60.0;     // seconds per trial ("FT")
    bool collectStderr = false;  // its standard error: ours, or the last lines into the error text
    ProgramWait wait;
    ProgramEndTimes endTimes;
};

// What went wrong with an external program.
enum class ProgramFault {
    CannotStart,
    ExitedEarly,
    ClosedOutput,
    ClosedInput,
    NotANumber,
    NotFinite,
    TooSlow,
    Stopped,
};

// Ends the run; the text says what happened and at which trial ("Išorinė programa: ...").
class ExternalProgramError : public FunctionError {
public:
    ExternalProgramError(ProgramFault fault, int trial, const std::string& text)
        : FunctionError(text), fault_(fault), trial_(trial)
    {
    }
    ProgramFault Fault() const { return fault_; }
    int Trial() const { return trial_; }  // -1 when it failed before the first

private:
    ProgramFault fault_;
    int trial_;
};

// An objective that a program computes: started once per run and kept running, one line of
// coordinates out and one line with the value back per trial. Ended with the object.
class ExternalProgram {
public:
    // Throws ExternalProgramError (CannotStart) when no process can be made; settings must be
    // checked by the caller (dimension >= 1, time limit > 0).
    explicit ExternalProgram(ExternalProgramSettings settings);

    // The value at x (dimension coordinates); `trial` names the trial under way in errors.
    double Evaluate(const double* x, int trial);

    // Closes its input and waits for it as at the end of a run; returns how it ended.
    ProgramEnd Finish() noexcept { return process_.End(); }

    // Its end no longer calls the run's hook (RunObjective::LeaveRun).
    void LeaveRun(const StopRequest* hurry) { process_.ReplaceWait(hurry); }

    const ProgramProcess& Process() const { return process_; }
    // The last ten lines of its standard error when collected.
    std::string StderrTail() const { return process_.StderrTail(10); }

private:
    // Ends the program first; FailRunning leaves it running for the owner to end.
    [[noreturn]] void Fail(ProgramFault fault, int trial, const std::string& what);
    [[noreturn]] void FailRunning(ProgramFault fault, int trial, const std::string& what);
    [[noreturn]] void FailClosed(ProgramFault fault, int trial);
    void Waited(int trial, std::chrono::steady_clock::time_point deadline);
    void Send(const char* text, std::size_t size, int trial,
              std::chrono::steady_clock::time_point deadline);
    std::string_view Receive(int trial, std::chrono::steady_clock::time_point deadline);

    ExternalProgramSettings settings_;
    ProgramProcess process_;
    std::chrono::steady_clock::duration timeLimit_;
    std::vector<char> line_;    // the coordinates of one trial
    std::vector<char> answer_;  // one answer line
    bool answered_ = false;
};

}  // namespace sodrava
