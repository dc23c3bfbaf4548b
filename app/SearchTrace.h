#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/PointStore.h"
#include "functions/FunctionSettings.h"

namespace sodrava {

// The record of one run, owned by its results window.
struct SearchTrace {
    std::vector<double> Lower;
    std::vector<double> Upper;
    std::vector<double> Values;
    PointStore Points;  // slot j: the point of trial j, or null
    int IT = 0;
    // The function chosen for the run ("Hartmann 3"), empty for the method's own, and its least
    // value where it is known.
    std::string FunctionTitle;
    std::optional<double> FStar;
    // The settings' function as the run took it; none when the caller gave the run its objective.
    std::optional<FunctionSettings> Function;
    int N = 0;

    // What readers of a whole run (the batch tool's output) need beside the slots: the trials
    // whose value and point are both recorded, and the best of them (-1 until the first
    // improvement).
    int TrialCount = 0;
    int BestTrial = -1;
    // The run ended at a stop request: its trials are those made until then.
    bool Stopped = false;

    // A method starts its record of trials.
    void StartTrials()
    {
        TrialCount = 0;
        BestTrial = -1;
        Stopped = false;
    }
    // The run ends at a stop request after the trials counted. The slots past them hold none,
    // so that no reader (the end-of-run redraw first) takes an unfilled slot for a trial.
    void MarkStopped()
    {
        Stopped = true;
        Points.Release(TrialCount);
    }
    // Trial `trial`, its value already in Values, is made: its point (n coordinates)
    // goes into its slot and the count past it.
    void CountTrial(int trial, const double* point, int n);
};

}  // namespace sodrava
