#pragma once
#include <cfenv>

namespace sodrava {

// Keeps the floating-point status of a run as it was: whatever the window toolkit or the pixel
// arithmetic raises in between (an off-image coordinate overflowing, a comparison with NaN in a
// paint) must not surface later as an error of the run.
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
