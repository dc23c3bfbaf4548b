/*
 * Turns the one constant r1mach(2) into the thresholds of the line search, working in extended
 * precision and rounding the results as they are stored. Later fields are built from earlier ones,
 * so the order of the assignments matters.
 */
#include "methods/ExkorLimits.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "numerics/Extended.h"
#include "numerics/VectorHelpers.h"

namespace sodrava {

namespace {

// The double nearest 10^exponent, rounded once from the exact power.
double PowerOfTen(int exponent)
{
    // An exponent outside the range of a double makes the parse fail, and value then stays 0.0.
    const std::string text = "1E" + std::to_string(exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

ExkorLimits InitExkorLimits()
{
    const ext huge = r1mach(2);
    ExkorLimits limits;
    limits.HugeRoot = static_cast<double>(std::sqrt(huge));
    limits.LogHuge = static_cast<double>(std::log(huge));
    // If LogHuge were 88.7, DecadeCount would be 89, ExpFloor -178 and Tiny 1E-87.
    limits.DecadeCount = static_cast<int>(limits.LogHuge) + 1;
    limits.ExpFloor = -2.0 * limits.DecadeCount;
    limits.DecadeThird = static_cast<double>(static_cast<ext>(limits.DecadeCount) / 3.0L);
    // A fractional power of ten is e^(exponent * ln 10).
    limits.WidthMax = static_cast<double>(
        std::exp((static_cast<ext>(limits.DecadeThird) - 1.0L) * std::numbers::ln10_v<ext>));
    limits.ScaleMax = static_cast<double>(10.0L * limits.WidthMax);
    limits.ScaleMin = static_cast<double>(1.0L / limits.ScaleMax);
    limits.WidthMin = static_cast<double>(1.0L / limits.WidthMax);
    limits.Tiny = PowerOfTen(2 - limits.DecadeCount);
    return limits;
}

}  // namespace sodrava
