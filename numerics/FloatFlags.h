#pragma once
#include <cfenv>

#include "numerics/Errors.h"

namespace sodrava {

// Whose floating-point flags count. A flag is an error only when our own checked arithmetic
// raised it: a trial, a method's model arithmetic, a plot mapping. Whatever the window toolkit
// leaves raised (dialogs, painting, event handlers, the file dialog's code) never is:
//  - every user action starts from a cleared status (StartUserAction, called by Guarded), so a
//    flag left by the event loop or a closed dialog cannot reach the action's checks;
//  - inside an action, every call into the toolkit that can run its code (painting, message
//    boxes, event processing, text layout) runs under a FloatFlagsGuard, which gives the status
//    back as it found it.
inline void StartUserAction() { ClearFloatErrors(); }

// Keeps the floating-point status of a run as it was across a call into the toolkit (or across
// pixel arithmetic that may overflow off the image).
class FloatFlagsGuard {
public:
    FloatFlagsGuard() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
    ~FloatFlagsGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
    FloatFlagsGuard(const FloatFlagsGuard&) = delete;
    FloatFlagsGuard& operator=(const FloatFlagsGuard&) = delete;

private:
    std::fexcept_t saved_;
};

}  // namespace sodrava
