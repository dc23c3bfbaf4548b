#include "numerics/Errors.h"

#include <cfenv>

namespace sodrava {

namespace {
constexpr int kTrapped = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
}

void ClearFloatErrors()
{
    // Runs before every trial: testing the status is far cheaper than rewriting it, and in a
    // sound run nothing is raised.
    if (std::fetestexcept(kTrapped) != 0)
        std::feclearexcept(kTrapped);
}

void RaiseFloatErrors()
{
    const int raised = std::fetestexcept(kTrapped);
    if (raised == 0)
        return;
    std::feclearexcept(kTrapped);
    if (raised & FE_DIVBYZERO)
        throw FloatError("Floating point division by zero");
    if (raised & FE_INVALID)
        throw FloatError("Invalid floating point operation");
    throw FloatError("Floating point overflow");
}

}  // namespace sodrava
