#pragma once
#include <cmath>

#include "app/Progress.h"
#include "numerics/Errors.h"

namespace sodrava {

// What a method evaluates at each trial: the run's objective, or the method's own function when
// the run has none.
class TrialObjective {
public:
    TrialObjective(const RunContext& context, Objective own) : chosen_(context.objective), own_(own)
    {
    }
    double operator()(const double* x) const { return chosen_ ? chosen_->Value(x) : own_(x); }

private:
    RunObjective* chosen_;
    Objective own_;
};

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
