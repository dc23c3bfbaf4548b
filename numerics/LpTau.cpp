#include "numerics/LpTau.h"

#include <cmath>
#include <cstdint>

#include "numerics/Extended.h"
#include "numerics/SequenceData.h"

namespace sodrava {

double IntegerPower(double base, double exponent)
{
    double result = 1.0;
    if (exponent >= 0) {
        while (exponent > 0) {
            exponent = static_cast<double>(static_cast<long double>(exponent) - 1.0L);
            result = static_cast<double>(static_cast<long double>(result) * base);
        }
    } else {
        while (exponent < 0) {
            exponent = static_cast<double>(static_cast<long double>(exponent) + 1.0L);
            result = static_cast<double>(static_cast<long double>(result) / base);
        }
    }
    return result;
}

namespace {

constexpr int kRows = 21;

// Bits 0 .. row of the whole part of a direction number, placed so that bit b carries the
// weight 2^-(row + 1 - b) of a 21-bit fraction.
std::uint32_t DirectionBits(double v, int row)
{
    const double whole = std::fmod(std::trunc(std::fabs(v)), std::ldexp(1.0, row + 1));
    // A non-finite entry (never read from the file) contributes nothing.
    const std::uint32_t bits = whole >= 0.0 ? static_cast<std::uint32_t>(whole) : 0u;
    return bits << (kRows - 1 - row);
}

}  // namespace

// Sobol's definition: the exclusive-or of the direction fractions of the set bits of i + 1.
// This gives the digit-by-digit floating-point extraction bit for bit, non-integer and huge
// direction numbers included; rows past the table count as zero.
void LpTauPoint(double* x, int n, int i)
{
    const std::uint32_t number = static_cast<std::uint32_t>(i) + 1u;
    for (int k = 0; k < n; ++k) {
        std::uint32_t fraction = 0;
        for (int l = 0; l < kRows && (number >> l) != 0; ++l)
            if ((number >> l) & 1u)
                fraction ^= DirectionBits(sequenceData.DirectionNumbers[l][k], l);
        x[k] = std::ldexp(static_cast<double>(fraction), -kRows);
    }
}

void LpTauPointInBox(double* x, const double* lower, const double* upper, int n, int i)
{
    LpTauPoint(x, n, i);
    for (int k = n - 1; k >= 0; --k)
        x[k] = static_cast<double>((static_cast<long double>(upper[k]) - lower[k]) * x[k] + lower[k]);
}

}  // namespace sodrava
