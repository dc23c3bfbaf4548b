/*
 * Checks the settings of a search that draws each trial at random in the box, whatever the earlier
 * values were, and runs it.
 */
#include "methods/Mig1.h"

#include <vector>

#include "language/Tr.h"
#include "methods/SettingsRefusal.h"
#include "methods/TrialArithmetic.h"
#include "methods/TrialRecord.h"
#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

// IT + 1 is also the last slot RunMig1 allocates, so IT may not pass kPointSlots - 2.
void CheckMig1Settings(int IT, int, int N, int leastN)
{
    CheckVariableCount(Method::Mig1, N, leastN);
    if (IT < 0 || IT > kPointSlots - 2)
        RefuseSetting(IterationsSetting(IT), Method::Mig1, AllowedBetween(0, kPointSlots - 2));
}

void RunMig1(RunContext& context, int N, int IT)
{
    SearchTrace& trace = context.trace;
    const TrialObjective objective(context, Mig1Objective);
    const double* lower = trace.Lower.data();
    const double* upper = trace.Upper.data();
    const int M = IT + 1;

    // Must come before the first draw, since RandomPointInBox takes its numbers from this
    // sequence.
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));

    std::vector<double> x(static_cast<std::size_t>(N));
    // Slot M is provided as well, though no trial writes it.
    trace.Points.Allocate(M, N);
    trace.Values.assign(static_cast<std::size_t>(M), 0.0);
    trace.StartTrials();
    double best = r1mach(2);

    for (int t = 0; t < M; ++t) {
        // Begun before the draw, so the arithmetic that makes the point belongs to the trial too.
        BeginTrialArithmetic();
        RandomPointInBox(context.sequence, x.data(), lower, upper, N);
        const double F = EndTrialArithmetic(objective(x.data()));

        RecordTrial(context, t, F, x.data(), N, M, lower, upper, best);
        if (StopAfterTrial(context))
            break;
    }
}

}  // namespace sodrava
