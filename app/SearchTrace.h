#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sodrava {

inline constexpr int kPointSlots = 15001;  // slots 0 .. 15000

// The record of one run, owned by its results window.
struct SearchTrace {
    std::vector<double> Lower;
    std::vector<double> Upper;
    std::vector<double> Values;
    std::array<double*, kPointSlots> Points{};  // slot j: the point of trial j, or null
    int IT = 0;
    // The function chosen for the run ("Hartmann 3"), empty for the method's own, and its least
    // value where it is known.
    std::string FunctionTitle;
    std::optional<double> FStar;
    int N = 0;

    // Gives slots 0 .. lastSlot a vector of n doubles each, all zero, from the trace's own store.
    void AllocatePoints(int lastSlot, int n);

    // Points that live in a method's state (Exkor): the trace keeps that state alive with it.
    std::shared_ptr<const void> pointOwner;

    // What readers of a whole run (the batch tool's output) need beside the slots: the trials
    // whose value and point are both recorded, where their values lie (Values, or the method's
    // own history for Exkor), and the best of them (-1 until the first improvement).
    const double* TrialValues = nullptr;
    int TrialCount = 0;
    int BestTrial = -1;
    // The run ended at a stop request: its trials are those made until then.
    bool Stopped = false;

    // A method starts its record of trials, their values lying at values.
    void StartTrials(const double* values)
    {
        TrialValues = values;
        TrialCount = 0;
        BestTrial = -1;
        Stopped = false;
    }

private:
    std::vector<double> pointStore_;
};

}  // namespace sodrava
