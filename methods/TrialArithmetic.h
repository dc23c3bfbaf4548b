#pragma once
#include <cmath>

#include "app/Progress.h"
#include "numerics/Errors.h"

namespace sodrava {

// The built-in objective of a method, unless the context replaces it.
inline Objective ObjectiveOf(const RunContext& context, Objective builtIn)
{
    return context.objective ? context.objective : builtIn;
}

// The arithmetic of one trial (its point and its value) runs between these two, so that an
// invalid operation, a division by zero or an overflow ends the run as an error instead of
// letting a NaN or an infinity into the trace.
inline void BeginTrialArithmetic() { ClearFloatErrors(); }

inline double EndTrialArithmetic(double value)
{
    RaiseFloatErrors();
    // An objective can hand back a NaN or an infinity without raising a flag.
    if (std::isnan(value))
        throw FloatError("Invalid floating point operation");
    if (std::isinf(value))
        throw FloatError("Floating point overflow");
    return value;
}

}  // namespace sodrava
