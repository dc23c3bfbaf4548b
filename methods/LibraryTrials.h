#pragma once
#include <exception>
#include <string>
#include <vector>

#include "app/Progress.h"
#include "methods/TrialArithmetic.h"
#include "numerics/Task.h"

namespace sodrava {

// A library method takes 1 to 15000 trials.
void CheckLibrarySettings(Method method, int IT, int N, int leastN);

// The trials of a method that a library drives: every evaluation the library asks for becomes
// the next trial of the run, recorded and shown in the order asked, until the budget is spent.
// A point outside the box is clipped into it first; the trial records the clipped point, which is
// the one the objective saw. A coordinate that is not a number is refused: it ends the run as a
// failure of the library.
class LibraryTrials {
public:
    // Provides the trace's store for `budget` trials (budget >= 1); `library` names the library in
    // its failures ("NLopt"); `own` is the function when the run has none.
    LibraryTrials(RunContext& context, int N, int budget, const char* library,
                  Objective own = Mig1Objective);
    // The slots past the trials made hold none, however the run ended.
    ~LibraryTrials();
    LibraryTrials(const LibraryTrials&) = delete;
    LibraryTrials& operator=(const LibraryTrials&) = delete;

    // The value of the next trial at x (N coordinates), or false when no trial may be made: the
    // budget is spent, the run was stopped after the last trial, or an earlier trial failed. A trial that fails (the objective's or the
    // view's error) is kept for Finish to raise again.
    bool Evaluate(const double* x, double& value);

    // "NLopt klaida: " and the reason.
    [[noreturn]] void Fail(const std::string& reason) const;

    // No further trial may be made; the library should stop.
    bool Over() const { return made_ >= budget_ || stopped_ || failure_; }
    int Made() const { return made_; }
    const std::vector<double>& Centre() const { return centre_; }

    // Ends the run: raises the failure of a trial, if one failed.
    void Finish() const;
    // After Finish: a run that the library ended before its budget (not stopped, no trial
    // failed) says so in a note naming its last trial and the library's `reason`.
    void NoteEarlyEnd(const std::string& reason) const;

private:
    RunContext& context_;
    const char* library_;
    const TrialObjective objective_;
    const int N_;
    const int budget_;
    int made_ = 0;
    bool stopped_ = false;
    double best_;
    std::vector<double> point_;
    std::vector<double> centre_;
    std::exception_ptr failure_;
};

}  // namespace sodrava
