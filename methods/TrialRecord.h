#pragma once
#include "app/Progress.h"

namespace sodrava {

// What a method shows of a trial whose value is already in trace.Values[trial]: the readout,
// the value plot, the projection marker within [lower, upper] unless lower is null, and, when
// the value is strictly lower than best, the new best. Returns whether it became the best.
inline bool ShowTrial(RunContext& context, int trial, const double* x, int N, int scale,
                      const double* lower, const double* upper, double& best)
{
    SearchTrace& trace = context.trace;
    ProgressView& view = context.view;
    const double value = trace.Values[trial];
    view.ReportCurrent(value, x, N);
    view.Isvesk_Reiksme(trace.Values.data(), scale, trial);
    if (lower)
        view.Isvesk_XProj(lower, upper, x, scale, trial);
    if (!(value < best))
        return false;
    best = value;
    trace.BestTrial = trial;
    view.ReportBest(value, x, N);
    return true;
}

// Records trial `trial`: its value, what ShowTrial shows of it, then its point and the count.
// A trial whose showing fails is not counted.
inline bool RecordTrial(RunContext& context, int trial, double value, const double* x, int N,
                        int scale, const double* lower, const double* upper, double& best)
{
    context.trace.Values[trial] = value;
    const bool better = ShowTrial(context, trial, x, N, scale, lower, upper, best);
    context.trace.CountTrial(trial, x, N);
    return better;
}

}  // namespace sodrava
