/*
 * Lets a run minimise a function computed by an external program. The factory refuses bad settings
 * first, then gathers the run's size, limit and waiting hooks into one settings object for the
 * program wrapper. From then on an evaluation is a pass-through that only adds a trial number for
 * error texts.
 */
#include "functions/ProgramObjective.h"

#include <cmath>

#include "app/SearchTrace.h"
#include "language/Tr.h"
#include "numerics/ShortestText.h"

namespace sodrava {

namespace {

class ProgramObjective final : public RunObjective {
public:
    ProgramObjective(ExternalProgramSettings settings, const SearchTrace* trace)
        : program_(std::move(settings)), trace_(trace)
    {
    }

    double Value(const double* x) override
    {
        // With a trace its count is read afresh at each call; without one the number is the calls
        // made before this one, so 0 for the first.
        const int trial = trace_ ? trace_->TrialCount : calls_;
        ++calls_;
        return program_.Evaluate(x, trial);
    }

    void LeaveRun(const StopRequest* hurry) override
    {
        program_.LeaveRun(hurry);
        // Dropped so that nothing of the run is read through it once the run is over.
        trace_ = nullptr;
    }

private:
    ExternalProgram program_;
    const SearchTrace* trace_;
    int calls_ = 0;
};

}  // namespace

void CheckProgramSettings(const std::string& command, double timeLimit)
{
    // The negated comparison also refuses NaN, for which `timeLimit <= 0.0` would be false;
    // infinity passes it and is caught by isfinite.
    if (!(timeLimit > 0.0) || !std::isfinite(timeLimit))
        throw FunctionError(Format(Tr("Išorinė programa: laiko riba FT turi būti teigiamas "
                                      "sekundžių skaičius, o ne %1."),
                                   ShortestText(timeLimit)));
    if (command.find_first_not_of(" \t\r\n") == std::string::npos)
        throw ExternalProgramError(ProgramFault::CannotStart, -1,
                                   Tr("Išorinė programa: komanda tuščia."));
}

std::unique_ptr<RunObjective> MakeProgramObjective(const std::string& command, double timeLimit,
                                                   int N, const ObjectiveHost& host)
{
    CheckProgramSettings(command, timeLimit);
    ExternalProgramSettings settings;
    settings.command = command;
    settings.dimension = N;
    settings.timeLimit = timeLimit;
    settings.collectStderr = host.collectStderr;
    settings.wait = host.wait;
    return std::make_unique<ProgramObjective>(std::move(settings), host.trace);
}

}  // namespace sodrava
