#include "methods/NloptAdapter.h"

#include <cmath>
#include <string>
#include <vector>

#include "methods/LibraryTrials.h"
#include "methods/NloptHandle.h"
#include "language/Tr.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

nlopt_algorithm AlgorithmOf(NloptMethod method)
{
    switch (method) {
    case NloptMethod::DirectL: return NLOPT_GN_DIRECT_L;
    case NloptMethod::Crs2: return NLOPT_GN_CRS2_LM;
    case NloptMethod::MlslLds: return NLOPT_G_MLSL_LDS;
    case NloptMethod::Isres: return NLOPT_GN_ISRES;
    case NloptMethod::Bobyqa: return NLOPT_LN_BOBYQA;
    }
    return NLOPT_GN_DIRECT_L;
}

constexpr const char* kLibrary = "NLopt";

// The initial point of the settings, as the coordinate search reads it.
std::vector<double> InitialPoint(const RunContext& context, int N)
{
    std::vector<double> x(static_cast<std::size_t>(N));
    for (int k = 1; k <= N; ++k)
        x[k - 1] = context.config.ReadReal("XP" + std::to_string(k), "0");
    return x;
}

// Why the library ended a search before its budget, with the library's own name for it.
std::string EarlyEndReason(nlopt_result result)
{
    std::string words;
    switch (result) {
    case NLOPT_FTOL_REACHED: words = Tr("reikšmės pokytis mažesnis už leistiną"); break;
    case NLOPT_XTOL_REACHED: words = Tr("taško pokytis mažesnis už leistiną"); break;
    case NLOPT_ROUNDOFF_LIMITED: words = Tr("apvalinimo paklaidos neleidžia tęsti"); break;
    default: words = Tr("algoritmas baigė pagal savo taisykles"); break;
    }
    return words + " (" + nlopt_result_to_string(result) + ")";
}

}  // namespace

void RunNlopt(RunContext& context, NloptMethod method, int N, int IT, unsigned long seed)
{
    LibraryTrials trials(context, N, IT, kLibrary);
    std::vector<double> x = method == NloptMethod::Bobyqa ? InitialPoint(context, N) : trials.Centre();

    const NloptOptimizer opt = CreateNlopt(AlgorithmOf(method), N);
    NloptCallback<LibraryTrials> callback{&trials, opt.get()};
    SetNloptBounds(opt.get(), context.trace.Lower.data(), context.trace.Upper.data());
    CheckNlopt(opt.get(), nlopt_set_min_objective(opt.get(), callback.Evaluate, &callback));
    CheckNlopt(opt.get(), nlopt_set_maxeval(opt.get(), IT));
    // The library's own stopping rules otherwise (a tolerance on the local searches makes MLSL
    // end at the first one limited by rounding).
    if (method == NloptMethod::MlslLds) {
        const NloptOptimizer local = CreateNlopt(NLOPT_LN_BOBYQA, N);
        CheckNlopt(opt.get(), nlopt_set_local_optimizer(opt.get(), local.get()));
    }
    nlopt_srand(seed);

    double minimum = 0.0;
    const nlopt_result result = nlopt_optimize(opt.get(), x.data(), &minimum);
    trials.Finish();
    // A forced stop is ours (the budget spent, the run stopped or a trial failed); running out of
    // precision is a way of converging, not a failure.
    if (result < 0 && result != NLOPT_ROUNDOFF_LIMITED &&
        !(result == NLOPT_FORCED_STOP && trials.Over()))
        FailNlopt(opt.get(), result);
    trials.NoteEarlyEnd(EarlyEndReason(result));
}

}  // namespace sodrava
