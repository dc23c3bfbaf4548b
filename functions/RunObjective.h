#pragma once
#include "app/StopRequest.h"
#include "numerics/Errors.h"
#include "numerics/Task.h"

namespace sodrava {

// The function one run minimises. A run owns its objective (MakeRunObjective builds it), so two
// runs on two threads never share one; an objective may keep state from trial to trial (an
// external program) and serves one thread at a time.
//
// The methods call Value once per trial (Exkor once more, for its initial point, before its first
// trial), between BeginTrialArithmetic and EndTrialArithmetic: a
// floating-point flag it leaves raised, or a value that is not finite, ends the run with the
// errors of the built-in arithmetic. Work of its own that is not the value's arithmetic (reading
// or writing a pipe) must leave no flag raised. Any other failure throws FunctionError; the
// trials made before it stay recorded.
class RunObjective {
public:
    virtual ~RunObjective() = default;
    // x: the trial's point, as many coordinates as the N the objective was built for.
    virtual double Value(const double* x) = 0;
    // The run is over and its front end no longer waits with this objective: what its end still
    // waits for (a program's end sequence) calls none of the run's hooks from now on and is
    // hurried by `hurry` instead of the run's stop, so that it may end on another thread.
    virtual void LeaveRun(const StopRequest* /*hurry*/) {}
};

// A function choice a run cannot take (unknown name, too few variables, a formula that does not
// parse), or an objective that failed during a run. The text is what the user is shown.
class FunctionError : public Error {
public:
    using Error::Error;
};

// A plain function of the point: a method's own routine, or one a test supplies.
class PlainObjective final : public RunObjective {
public:
    explicit PlainObjective(Objective f) : f_(f) {}
    double Value(const double* x) override { return f_(x); }

private:
    Objective f_;
};

}  // namespace sodrava
