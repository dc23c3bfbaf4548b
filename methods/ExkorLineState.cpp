/*
 * Makes one trial of the Exkor line search: puts the abscissa into coordinate i, evaluates the
 * objective, enters the trial in the trace and the view, and tells the search how it went.
 */
#include "methods/ExkorLineState.h"

#include <cmath>

#include "language/Tr.h"
#include "methods/TrialArithmetic.h"
#include "numerics/Errors.h"
#include "numerics/Messages.h"

namespace sodrava {

void ShowLineSearchMessage(MessagePresenter* messages, const char* text)
{
    ShowMessage(messages, {text, Tr("Klaida"), MessageButtons::Ok, MessageIcon::Error});
}

TrialOutcome LineState::EvaluateTrial(double x, TrialPhase phase, double& v)
{
    RaiseFloatErrors();  // the model arithmetic that chose x
    W[i] = x;
    v = EndTrialArithmetic(objective(W));

    // The index is read before CountTrial, so the value and the count refer to the same trial.
    const int trial = trace.TrialCount;
    trace.Values[trial] = v;
    view.ReportCurrent(v, W, N);
    trace.CountTrial(trial, W, N);
    ++k;

    TrialOutcome outcome = TrialOutcome::NotBetter;
    // Tested before the best value, so a hugely negative v ends the search instead of becoming the
    // best. A NaN fails both comparisons and stays NotBetter.
    if (std::fabs(v) > state.limits.HugeRoot) {
        ShowLineSearchMessage(messages, phase == TrialPhase::Grid
                                            ? "ERROR: function value too large"
                                            : "function value too large");
        outcome = TrialOutcome::TooLarge;
    } else if (v < best) {
        best = v;
        xBest = x;
        view.ReportBest(v, W, N);
        outcome = TrialOutcome::Improved;
    }
    // Stopped replaces Improved, but best and xBest are already updated by then; TooLarge is never
    // replaced.
    if (outcome != TrialOutcome::TooLarge && StopAfterTrial(stop, trace))
        outcome = TrialOutcome::Stopped;
    // What the front end computed while showing the trial is not this run's arithmetic.
    BeginTrialArithmetic();
    return outcome;
}

}  // namespace sodrava
