#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "app/MethodTraits.h"
#include "app/SearchTrace.h"
#include "app/StopRequest.h"
#include "functions/FunctionSettings.h"
#include "functions/RunObjective.h"
#include "numerics/Messages.h"
#include "numerics/SequenceData.h"
#include "params/ConfigFile.h"

namespace sodrava {

// What a method reports to while it runs: the readouts and the plot operations of its results
// window. A view knows which method's variant it draws (it is told when the run starts).
class ProgressView {
public:
    virtual ~ProgressView() = default;

    // Once the settings are taken: the caption of the method's run ("Isvedimas Mig1", ...)
    // and FormShow (grid rows X1..XN, selector 1..N). From here on the view draws the
    // method's variant of each plot.
    virtual void BeginRun(Method method) = 0;

    // The latest trial's value and point / the best trial's value and point.
    virtual void ReportCurrent(double value, const double* point, int n) = 0;
    virtual void ReportBest(double value, const double* point, int n) = 0;
    // The latest value alone (Exkor shows its record there before each line search).
    virtual void ShowCurrentValue(double value) = 0;

    virtual void Isvesk_Reiksme(const double* values, int scale, int last) = 0;
    virtual void Isvesk_Min_Reiksme(const double* values, int scale, int index) = 0;
    virtual void Isvesk_XProj(const double* lower, const double* upper, const double* point,
                              int scale, int index) = 0;
    // The selector's change handler: Isvesk_XProj_N over the window's own trace.
    virtual void ComboBox1Change() = 0;

    // Called every few tens of milliseconds while the run waits outside its own arithmetic (for
    // an external program's answer): a window stays live there as it does between trials.
    virtual void WhileWaiting() {}
};

// Everything a method entry needs besides its own settings.
struct RunContext {
    SearchTrace& trace;
    ProgressView& view;
    const ConfigFile& config;       // "bkonfig.ini" (Exkor reads its own settings from it)
    std::filesystem::path nrfile;   // the "nrfile.txt" that Mig1, LPmin and Bayes load
    RunObjective* objective = nullptr;  // the run's function; null: the method's own
    const StopRequest* stop = nullptr;  // polled between trials; null: the run cannot be stopped
    FunctionOverride function{};        // over the settings' function keys (the batch tool)
    bool collectProgramStderr = false;  // an external program's last error lines into the error text
    MessagePresenter* messages = nullptr;  // the run's message boxes; null: dropped
    // The run number; unset: key "R" of the settings (missing = 0). Run 0 is the classic run.
    std::optional<int> run = std::nullopt;
    // N instead of the settings' (the batch tool); a catalogue function's box then replaces theirs.
    std::optional<int> dimension = std::nullopt;
    SequenceData sequence{};  // the run's own, loaded from nrfile by the methods that use it
    // Where the run start leaves the objective it built (a program and its end sequence), so
    // that the caller ends it after the run's message; null: it ends with the run start. The
    // objective still calls the view and reads the trace and the stop while it ends, unless the
    // caller has it leave the run (RunObjective::LeaveRun).
    std::unique_ptr<RunObjective>* keepObjective = nullptr;
};

// The run number a method draws with (0 before the run start has read it).
inline int RunNumberOf(const RunContext& context) { return context.run.value_or(0); }

// Whether the run is to end after the trial just made; a method that ends for it closes the run
// as it closes a finished one. Marks the trace as stopped.
inline bool StopAfterTrial(const StopRequest* stop, SearchTrace& trace)
{
    if (!stop || !stop->Requested())
        return false;
    trace.MarkStopped();
    return true;
}

inline bool StopAfterTrial(RunContext& context)
{
    return StopAfterTrial(context.stop, context.trace);
}

}  // namespace sodrava
