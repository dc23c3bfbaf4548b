#include "numerics/LpTau.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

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
constexpr int kLanes = 24;  // a row of the table padded to whole vectors

// Bits 0 .. row of the whole part of a direction number, placed so that bit b carries the
// weight 2^-(row + 1 - b) of a 21-bit fraction.
std::uint32_t DirectionBits(double v, int row)
{
    const double whole = std::fmod(std::trunc(std::fabs(v)), std::ldexp(1.0, row + 1));
    // A non-finite entry (never read from the file) contributes nothing.
    const std::uint32_t bits = whole >= 0.0 ? static_cast<std::uint32_t>(whole) : 0u;
    return bits << (kRows - 1 - row);
}

using Words = std::uint64_t __attribute__((vector_size(32)));
using Fractions = std::int32_t __attribute__((vector_size(32)));

// The direction fractions of the table as it was when they were converted, beside the bit
// patterns of that table. The table may be rewritten between any two points (a load, or a
// caller writing it directly), so a point takes the fractions of a row only once the row's
// entries compare equal to the copy; converting them afresh for every point costs several
// times more than the comparison.
struct DirectionCache {
    alignas(32) std::uint64_t table[kRows][kLanes] = {};
    alignas(32) std::int32_t fractions[kRows][kLanes] = {};
    bool filled = false;
};

thread_local DirectionCache cache;

void Refill()
{
    // Converting entries that a point does not use must not raise anything for that point.
    std::fenv_t status;
    std::feholdexcept(&status);
    for (int row = 0; row < kRows; ++row) {
        for (int k = 0; k < kRows; ++k) {
            const double v = sequenceData.DirectionNumbers[row][k];
            cache.table[row][k] = std::bit_cast<std::uint64_t>(v);
            cache.fractions[row][k] = static_cast<std::int32_t>(DirectionBits(v, row));
        }
    }
    std::fesetenv(&status);
    cache.filled = true;
}

// Sobol's definition: the exclusive-or of the direction fractions of the set bits of i + 1,
// over the rows of the table (rows past it count as zero). Compares columns 0 .. Columns-1
// (and column 20 when asked) of every row used; false when one of them changed.
template <int Columns, int Vectors>
bool Accumulate(Fractions (&sum)[Vectors], std::uint32_t number, bool lastColumn)
{
    Words changed{};
    std::uint64_t lastChanged = 0;
    for (std::uint32_t rest = number; rest != 0; rest &= rest - 1) {
        const int row = std::countr_zero(rest);
        if (row >= kRows)
            break;
        const double* entries = sequenceData.DirectionNumbers[row];
#pragma GCC unroll 8
        for (int k = 0; k < Columns; k += 4) {
            Words now, then;
            std::memcpy(&now, entries + k, sizeof now);
            std::memcpy(&then, &cache.table[row][k], sizeof then);
            changed |= now ^ then;
        }
        if (lastColumn)
            lastChanged |=
                std::bit_cast<std::uint64_t>(entries[kRows - 1]) ^ cache.table[row][kRows - 1];
#pragma GCC unroll 8
        for (int v = 0; v < Vectors; ++v) {
            Fractions fractions;
            std::memcpy(&fractions, &cache.fractions[row][8 * v], sizeof fractions);
            sum[v] ^= fractions;
        }
    }
#pragma GCC unroll 8
    for (int q = 0; q < 4; ++q)
        lastChanged |= changed[q];
    return lastChanged == 0;
}

template <int Columns, int Vectors>
void PointFromFractions(double* x, int n, std::uint32_t number)
{
    Fractions sum[Vectors] = {};
    const bool lastColumn = n > Columns;
    if (!cache.filled || !Accumulate<Columns, Vectors>(sum, number, lastColumn)) {
        Refill();
        for (Fractions& v : sum)
            v = Fractions{};
        Accumulate<Columns, Vectors>(sum, number, lastColumn);
    }
    alignas(32) std::int32_t bits[8 * Vectors];
    std::memcpy(bits, sum, sizeof bits);
    // Exact: a 21-bit whole number scaled by a power of two. Dimensions past the table are 0.
    for (int k = 0; k < n; ++k)
        x[k] = k < kRows ? static_cast<double>(bits[k]) * 0x1p-21 : 0.0;
}

}  // namespace

// This gives the digit-by-digit floating-point extraction bit for bit, non-integer and huge
// direction numbers included. Integer arithmetic only, so the vector build is exact as well.
[[gnu::target_clones("avx2", "default")]]
void LpTauPoint(double* x, int n, int i)
{
    const std::uint32_t number = static_cast<std::uint32_t>(i) + 1u;
    if (n <= 4)
        PointFromFractions<4, 1>(x, n, number);
    else
        PointFromFractions<20, 3>(x, n, number);
}

void LpTauPointInBox(double* x, const double* lower, const double* upper, int n, int i)
{
    LpTauPoint(x, n, i);
    for (int k = n - 1; k >= 0; --k)
        x[k] = static_cast<double>((static_cast<long double>(upper[k]) - lower[k]) * x[k] + lower[k]);
}

}  // namespace sodrava
