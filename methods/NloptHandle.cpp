/*
 * Wraps NLopt's C calls so that a failing result code becomes an Error carrying the library's own
 * words.
 */
#include "methods/NloptHandle.h"

#include <string>

#include "language/Tr.h"
#include "numerics/Errors.h"

namespace sodrava {

void FailNlopt(nlopt_opt opt, nlopt_result result)
{
    std::string reason = nlopt_result_to_string(result);
    if (const char* detail = opt ? nlopt_get_errmsg(opt) : nullptr)
        reason += std::string(": ") + detail;
    throw Error(Format(Tr("%1 klaida: %2"), "NLopt", reason));
}

void CheckNlopt(nlopt_opt opt, nlopt_result result)
{
    // NLopt's success codes are positive, so a normal end such as reaching maxeval passes.
    if (result < 0)
        FailNlopt(opt, result);
}

NloptOptimizer CreateNlopt(nlopt_algorithm algorithm, int N)
{
    NloptOptimizer opt(nlopt_create(algorithm, static_cast<unsigned>(N)));
    // With no optimizer there is no message to ask for, hence the null handle.
    if (!opt)
        FailNlopt(nullptr, NLOPT_OUT_OF_MEMORY);
    return opt;
}

void SetNloptBounds(nlopt_opt opt, const double* lower, const double* upper)
{
    CheckNlopt(opt, nlopt_set_lower_bounds(opt, lower));
    CheckNlopt(opt, nlopt_set_upper_bounds(opt, upper));
}

}  // namespace sodrava
