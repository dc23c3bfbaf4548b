/*
 * Computes LP-tau points digit by digit in floating point. LiteralDigitCount sets how many binary
 * digits of i + 1 take part, and LiteralLpTauPoint gets its scales from IntegerPower. Intermediate
 * results are narrowed to double at fixed places, so moving a cast can change the last bits.
 */
#include "support/LiteralLpTau.h"

#include <cmath>

#include "numerics/SequenceData.h"

namespace sodrava::test {

namespace {

long double Frac(long double y) { return y - std::trunc(y); }

}  // namespace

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

int LiteralDigitCount(int i)
{
    // The divisor lies just below ln 2, so exact powers of two land above the whole number before
    // truncation: i = 3 gives 2.0000005 + 1, hence 3 digits.
    return static_cast<int>(std::log(static_cast<long double>(i) + 1.0L) / 0.693147L + 1.0L);
}

void LiteralLpTauPoint(const SequenceData& data, double* x, int n, int i)
{
    const int m = LiteralDigitCount(i);
    const long double number = static_cast<long double>(i) + 1.0L;
    for (int k = 0; k < n; ++k) {
        double S = 0.0;
        for (int j = 0; j <= m; ++j) {
            double T = 0.0;
            for (int l = j; l <= m; ++l) {
                const double A = static_cast<double>(number / IntegerPower(2, l + 1));
                const double B = static_cast<double>(
                    data.Direction(l, k) / static_cast<long double>(IntegerPower(2, l + 1 - j)));
                const long double a = 2.0L * Frac(A);
                const long double b = std::trunc(2.0L * Frac(B));
                // Adds 1 when digit l of number and digit l - j of the direction number are both
                // 1.
                T = static_cast<double>(T + std::trunc(a * b));
            }
            const double C = static_cast<double>(0.5L * T);
            // Only the parity of T counts: T = 3 gives C = 1.5 and adds 0.5 / 2^j, while T = 2
            // adds nothing.
            S = static_cast<double>(S + Frac(C) / IntegerPower(2, j));
        }
        x[k] = S;
    }
}

}  // namespace sodrava::test
