#include "methods/lpmin_.h"

#include <cmath>
#include <string>
#include <vector>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/LpTau.h"
#include "numerics/Messages.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"
#include "params/NumberText.h"

namespace sodrava {

void CheckLpminSettings(int IT, int, int N, int leastN)
{
    CheckVariableCount(Method::Lpmin, N, leastN, kLpTauMaxDimension);
    if (IT < kLpminInitialTrials || IT > kPointSlots - 1)
        RefuseSetting(IterationsSetting(IT), Method::Lpmin,
                      AllowedBetween(kLpminInitialTrials, kPointSlots - 1));
}

namespace {

std::string EarlyEndText(int trial, int IT, double value, double threshold)
{
    return Format(Tr("LPmin baigė paiešką po bandymo %1 (%2 iš %3): jo reikšmės modulis %4 "
                     "viršija ribą %5."),
                  trial, trial + 1, IT, FormatNumber(std::fabs(value), '.'),
                  FormatNumber(threshold, '.'));
}

}  // namespace

void RunLpmin(RunContext& context, const double* lower, const double* upper, int N, double& value,
              int IT, int K)
{
    SearchTrace& trace = context.trace;
    const TrialObjective objective(context, LpminObjective);
    double& F = value;

    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
    // An independent run walks the LP-tau sequence shifted by a random vector.
    std::vector<double> shift;
    if (RunNumberOf(context) > 0) {
        shift.resize(static_cast<std::size_t>(N));
        for (double& s : shift)
            s = UniformRandom(context.sequence);
    }
    const double* const shifted = shift.empty() ? nullptr : shift.data();

    const double abortThreshold = r1mach(2) / 100;
    const std::size_t n = static_cast<std::size_t>(N);
    std::vector<double> x(n);
    // Receives the influences, then holds each LP-tau point before its coordinates are handed out.
    std::vector<double> buffer(n);
    std::vector<int> rank(n);
    // Slot IT is provided as well, though no trial writes it.
    trace.Points.Allocate(IT, N);
    trace.Values.assign(static_cast<std::size_t>(IT), 0.0);
    trace.StartTrials();
    double best = r1mach(2);

    for (int d = 0; d < K; ++d) {
        BeginTrialArithmetic();
        LpTauPointInBox(context.sequence, x.data(), lower, upper, N, d, shifted);
        // In its slot before it is evaluated: a failed evaluation still shows in the redraw.
        CopyVector(trace.Points[d], x.data(), N);
        F = EndTrialArithmetic(objective(x.data()));
        trace.Values[d] = F;
        trace.CountTrial(d, x.data(), N);

        // The aborted trial stays in the trace but is never shown; the run says why it ended
        // before its budget.
        if (std::fabs(F) > abortThreshold) {
            ShowMessage(context.messages, {EarlyEndText(d, IT, F, abortThreshold), "LPmin",
                                           MessageButtons::Ok, MessageIcon::Information});
            F = best;
            return;
        }
        ShowTrial(context, d, x.data(), N, IT, lower, upper, best);
        if (StopAfterTrial(context)) {
            F = best;
            return;
        }
    }

    ClearFloatErrors();
    VariableInfluence(trace.Points.data(), trace.Values.data(), buffer.data(), K, N);
    RankVariables(buffer.data(), rank.data(), N);
    RaiseFloatErrors();

    for (int t = 0; t < IT - K; ++t) {
        const int trial = K + t;
        BeginTrialArithmetic();
        // Variable rank[j] receives LP-tau coordinate j, scaled with the bounds of variable j.
        LpTauPointInBox(context.sequence, buffer.data(), lower, upper, N, t, shifted);
        for (int j = 0; j < N; ++j)
            x[static_cast<std::size_t>(rank[j])] = buffer[j];
        F = EndTrialArithmetic(objective(x.data()));
        trace.Values[trial] = F;
        trace.CountTrial(trial, x.data(), N);

        ShowTrial(context, trial, x.data(), N, IT, lower, upper, best);
        if (StopAfterTrial(context))
            break;
    }

    F = best;
}

}  // namespace sodrava
