#pragma once
#include <nlopt.h>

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

}  // namespace sodrava
