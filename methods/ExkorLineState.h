#pragma once
#include "app/Progress.h"
#include "methods/TrialArithmetic.h"
#include "methods/ExkorState.h"

namespace sodrava {

enum class TrialPhase { Grid, Main, Refinement };
// Stopped: the run was stopped after this trial (a value too large still gives TooLarge).
enum class TrialOutcome { NotBetter, Improved, TooLarge, Stopped };

// The working state of one line search, shared by its main loop and the local refinement.
struct LineState {
    TExkoras& state;
    SearchTrace& trace;
    ProgressView& view;
    TrialObjective objective;
    ExkorWorkArrays& arrays;
    double& best;  // the run's record
    double* W;
    int N;
    int i;
    int nmax;
    double epsF;  // may be lowered once, after the grid
    double epsX;

    double L = 0.0;      // range of the coordinate
    double delta = 0.0;  // closing width
    double s = 0.0;      // model scale
    double c = 0.0;      // aspiration level
    double fmax = 0.0;   // largest grid or main-trial value
    double xBest = 0.0;
    double xLast = 0.0;  // the latest trial
    double vLast = 0.0;
    int k = 0;  // evaluations made
    int m = 0;  // points held
    int refinements = 0;
    const StopRequest* stop = nullptr;
    MessagePresenter* messages = nullptr;  // the run's

    // Evaluates W[i] = x as trial TrialCount, stores and reports it, and keeps the record. A value
    // above HugeRoot in magnitude shows the phase's message and gives TooLarge.
    TrialOutcome EvaluateTrial(double x, TrialPhase phase, double& v);
};

// Steps of the main loop, on the slot conventions above.

// Inserts the entry abscissa x0 with its known value when it lies more than 0.001 L inside
// a grid interval; no evaluation.
void InsertEntryPoint(LineState& line, double x0, double fEntry);
// Guards: slots 0..2 mirror the second point beyond the first, slots m+3..m+5 the second from
// the right beyond the last, each with the mirrored point's value.
void SetGuards(LineState& line);
// The first window t..t+6 around the new trial in slot j+1 that falls to a strict minimum at
// t+3 and rises again within 0.2 L; -1 when none matches.
int FindWindow(const LineState& line, int j);
// With the chosen interval j after a trial that changed nothing: closing rule 1 for j and j+1
// (close, or recompute the candidate), then CloseFromRight(j+1) and CloseFromRight(j).
void ApplyClosingRules(LineState& line, int j);
void CloseFromRight(LineState& line, int b);

// The message box of the line search: caption "Klaida", the error icon, OK.
void ShowLineSearchMessage(MessagePresenter* messages, const char* text);

}  // namespace sodrava
