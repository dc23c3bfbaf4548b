#pragma once
#include <nlopt.h>

#include <cmath>
#include <memory>
#include <type_traits>

namespace sodrava {

struct NloptDeleter {
    void operator()(nlopt_opt opt) const { nlopt_destroy(opt); }
};
using NloptOptimizer = std::unique_ptr<std::remove_pointer_t<nlopt_opt>, NloptDeleter>;

// An Error "NLopt klaida: " with the library's reason and its message, if it has one.
[[noreturn]] void FailNlopt(nlopt_opt opt, nlopt_result result);
// Fails on a negative result.
void CheckNlopt(nlopt_opt opt, nlopt_result result);
NloptOptimizer CreateNlopt(nlopt_algorithm algorithm, int N);

// The box of the trace as the optimizer's bounds.
void SetNloptBounds(nlopt_opt opt, const double* lower, const double* upper);

// The objective NLopt calls, handing each point to `trials` (Evaluate(x, value) false: no trial
// may be made; Over(): none may follow). NLopt is C: nothing may be thrown through it. A refused
// evaluation forces the library to stop; its value is never a trial.
template <class Trials>
struct NloptCallback {
    Trials* trials;
    nlopt_opt opt;

    static double Evaluate(unsigned, const double* x, double*, void* data)
    {
        NloptCallback& callback = *static_cast<NloptCallback*>(data);
        double value = HUGE_VAL;
        if (!callback.trials->Evaluate(x, value))
            value = HUGE_VAL;
        if (callback.trials->Over())
            nlopt_force_stop(callback.opt);
        return value;
    }
};

}  // namespace sodrava
