/*
 * Turns the evaluations a library asks for into numbered, recorded trials of a run. The
 * constructor prepares the trace's store, Evaluate makes one trial per call, and the destructor
 * releases the slots past the last trial made. Evaluate lets no exception through to the library:
 * it keeps the exception and returns false, and Finish, called once the library has returned,
 * raises it again. NoteEarlyEnd belongs after Finish.
 */
#include "methods/LibraryTrials.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/Errors.h"
#include "numerics/Messages.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

void CheckLibrarySettings(Method method, int IT, int N, int leastN)
{
    CheckVariableCount(method, N, leastN);
    if (IT < 1 || IT > kPointSlots - 1)
        RefuseSetting(IterationsSetting(IT), method, AllowedBetween(1, kPointSlots - 1));
}

// Their own function is the sin-product, as for Mig1 and Bayes.
LibraryTrials::LibraryTrials(RunContext& context, int N, int budget, const char* library,
                             Objective own)
    : context_(context), library_(library), objective_(context, own), N_(N), budget_(budget),
      best_(r1mach(2)), point_(static_cast<std::size_t>(N)), centre_(static_cast<std::size_t>(N))
{
    SearchTrace& trace = context.trace;
    trace.Points.Allocate(budget - 1, N);
    trace.Values.assign(static_cast<std::size_t>(budget), 0.0);
    trace.StartTrials();
    for (int k = 0; k < N; ++k)
        centre_[k] = trace.Lower[k] / 2 + trace.Upper[k] / 2;  // no overflow in the widest box
}

LibraryTrials::~LibraryTrials() { context_.trace.Points.Release(made_); }

bool LibraryTrials::Evaluate(const double* x, double& value)
{
    if (Over())
        return false;
    SearchTrace& trace = context_.trace;
    // A NaN would pass through std::clamp unchanged, as its comparisons are false, so it is
    // refused first; thrown inside the try, the refusal is kept like the failure of a trial.
    try {
        // The library's own arithmetic between trials is not the trial's.
        for (int k = 0; k < N_; ++k)
            if (std::isnan(x[k]))
                Fail(Format(Tr("prašomo taško koordinatė X%1 nėra skaičius"), k + 1));
        BeginTrialArithmetic();
        // std::clamp needs its low end first, so reversed bounds are put in order: with Lower 5
        // and Upper 2, x = 7 becomes 5.
        for (int k = 0; k < N_; ++k)
            point_[k] = std::clamp(x[k], std::min(trace.Lower[k], trace.Upper[k]),
                                   std::max(trace.Lower[k], trace.Upper[k]));
        value = EndTrialArithmetic(objective_(point_.data()));
        const int t = made_;
        RecordTrial(context_, t, value, point_.data(), N_, budget_, trace.Lower.data(),
                    trace.Upper.data(), best_);
        // Counted only once recorded, so a trial that throws before this leaves its slot to be
        // released.
        ++made_;
        stopped_ = StopAfterTrial(context_);
        return true;
    } catch (...) {
        failure_ = std::current_exception();
        return false;
    }
}

void LibraryTrials::Fail(const std::string& reason) const
{
    throw Error(Format(Tr("%1 klaida: %2"), library_, reason));
}

void LibraryTrials::NoteEarlyEnd(const std::string& reason) const
{
    if (made_ == 0 || made_ >= budget_ || stopped_ || failure_)
        return;
    // Trials are numbered from 0: with 40 of 100 made, the note names trial 39.
    ShowNote(context_.messages, {Format(Tr("%1 baigė paiešką po bandymo %2 (%3 iš %4): %5."),
                                        library_, made_ - 1, made_, budget_, reason),
                                 library_, MessageButtons::Ok, MessageIcon::Information});
}

void LibraryTrials::Finish() const
{
    ClearFloatErrors();
    if (failure_)
        std::rethrow_exception(failure_);
}

}  // namespace sodrava
