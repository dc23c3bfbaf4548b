#include "numerics/LpTau.h"

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numerics/Extended.h"
#include "numerics/SequenceData.h"

namespace sodrava {

namespace {

constexpr int kRows = kLpTauMaxDimension;
constexpr int kLanes = 24;   // a row padded to whole vectors
constexpr std::uint32_t kRowMask = (std::uint32_t{1} << kRows) - 1;  // rows past the table are 0

// Bits 0 .. row of the whole part of a direction number, placed so that bit b carries the
// weight 2^-(row + 1 - b) of a 21-bit fraction.
std::uint32_t DirectionBits(double v, int row)
{
    const double whole = std::fmod(std::trunc(std::fabs(v)), std::ldexp(1.0, row + 1));
    // A non-finite entry (never read from the file) contributes nothing.
    const std::uint32_t bits = whole >= 0.0 ? static_cast<std::uint32_t>(whole) : 0u;
    return bits << (kRows - 1 - row);
}

using Fractions = std::int32_t __attribute__((vector_size(32)));

constexpr int kVectors = kLanes / 8;

// The direction fractions of one table, converted once for the points made from it, and the
// last point made. Zero-initialised, it holds the zero table (generation 0) and point 0.
struct DirectionCache {
    std::uint64_t generation = 0;  // of the table the fractions come from
    Fractions fractions[kRows][kVectors] = {};
    // Row r: the fractions of rows 0 .. r together, what changes from number - 1 to a number
    // with r trailing zero bits.
    Fractions carries[kRows][kVectors] = {};
    Fractions point[kVectors] = {};  // the fractions of the rows of `number` together
    std::uint32_t number = 0;
};

thread_local DirectionCache cache;

[[gnu::noinline, gnu::cold]] void Refill(const SequenceData& data)
{
    // Converting entries that a point does not use must not raise anything for that point.
    std::fenv_t status;
    std::feholdexcept(&status);
    alignas(32) std::int32_t fractions[kRows][kLanes] = {};
    for (int row = 0; row < kRows; ++row)
        for (int k = 0; k < kRows; ++k)
            fractions[row][k] = static_cast<std::int32_t>(DirectionBits(data.Direction(row, k), row));
    std::fesetenv(&status);
    std::memcpy(cache.fractions, fractions, sizeof fractions);
    Fractions carry[kVectors] = {};
    for (int row = 0; row < kRows; ++row) {
        for (int v = 0; v < kVectors; ++v) {
            carry[v] ^= cache.fractions[row][v];
            cache.carries[row][v] = carry[v];
        }
    }
    for (Fractions& v : cache.point)
        v = Fractions{};
    cache.number = 0;
    cache.generation = data.Generation();
}

// Sobol's definition: the exclusive-or of the direction fractions of the set bits of the number.
// The next number takes one row of carries; any other the rows where it differs from the last.
[[gnu::always_inline]] inline void MovePointTo(std::uint32_t number)
{
    if (number == cache.number + 1) {
        const int row = std::countr_zero(number);
#pragma GCC unroll 4
        for (int v = 0; v < kVectors; ++v)
            cache.point[v] ^= cache.carries[row][v];
    } else {
        std::uint32_t rows = number ^ cache.number;
        if (std::popcount(rows) > std::popcount(number)) {
            rows = number;
            for (Fractions& v : cache.point)
                v = Fractions{};
        }
        for (; rows != 0; rows &= rows - 1) {
            const int row = std::countr_zero(rows);
#pragma GCC unroll 4
            for (int v = 0; v < kVectors; ++v)
                cache.point[v] ^= cache.fractions[row][v];
        }
    }
    cache.number = number;
}

template <int Columns, bool LastColumn>
[[gnu::always_inline]] inline void PointFromFractions(const SequenceData& data, double* x, int n,
                                                      std::uint32_t number)
{
    if (cache.generation != data.Generation()) [[unlikely]]
        Refill(data);
    MovePointTo(number);
    // Exact: a 21-bit whole number scaled by a power of two. Dimensions past the table are 0.
    const std::int32_t* bits = reinterpret_cast<const std::int32_t*>(cache.point);
    constexpr int used = Columns + (LastColumn ? 1 : 0);
    if (n == used) {
        for (int k = 0; k < used; ++k)
            x[k] = static_cast<double>(bits[k]) * 0x1p-21;
        return;
    }
    for (int k = 0; k < n; ++k)
        x[k] = k < kRows ? static_cast<double>(bits[k]) * 0x1p-21 : 0.0;
}

}  // namespace

// This gives the digit-by-digit floating-point extraction bit for bit, non-integer and huge
// direction numbers included. Integer arithmetic only, so the vector build is exact as well.
[[gnu::target_clones("avx2", "default")]]
void LpTauPoint(const SequenceData& data, double* x, int n, int i)
{
    const std::uint32_t number = (static_cast<std::uint32_t>(i) + 1u) & kRowMask;
    if (n <= 4)
        PointFromFractions<4, false>(data, x, n, number);
    else if (n <= 8)
        PointFromFractions<8, false>(data, x, n, number);
    else if (n <= 12)
        PointFromFractions<12, false>(data, x, n, number);
    else if (n <= 16)
        PointFromFractions<16, false>(data, x, n, number);
    else if (n <= 20)
        PointFromFractions<20, false>(data, x, n, number);
    else
        PointFromFractions<20, true>(data, x, n, number);
}

void LpTauPointInBox(const SequenceData& data, double* x, const double* lower, const double* upper,
                     int n, int i, const double* shift)
{
    LpTauPoint(data, x, n, i);
    for (int k = n - 1; k >= 0; --k) {
        double u = x[k];
        if (shift) {
            u += shift[k];
            if (u >= 1.0)
                u -= 1.0;
        }
        x[k] = static_cast<double>((static_cast<long double>(upper[k]) - lower[k]) * u + lower[k]);
    }
}

}  // namespace sodrava
