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
constexpr int kLanes = 24;   // a row padded to whole vectors
constexpr int kGroups = 5;   // columns 0 .. 19, four at a time; column 20 on its own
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

using Words = std::uint64_t __attribute__((vector_size(32)));  // four entries of the table
using Halves = float __attribute__((vector_size(32)));         // their 32-bit halves
using Fractions = std::int32_t __attribute__((vector_size(32)));

constexpr int kVectors = kLanes / 8;

// The high halves (sign, exponent, top 20 bits of the significand) of two groups of entries, in
// the order one shuffle gives them.
[[gnu::always_inline]] inline void HighHalves(const Words& a, const Words& b, Words& halves)
{
    Halves x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    const Halves shuffled = __builtin_shufflevector(x, y, 1, 3, 9, 11, 5, 7, 13, 15);
    std::memcpy(&halves, &shuffled, sizeof halves);
}

// Below 2^21 the low half of an entry holds no bit of its whole part; from 2^73 on, and when not
// finite, the fraction is 0 whatever it holds. Either way the high half alone gives the fraction.
bool HighHalfSuffices(std::uint64_t entry)
{
    const int exponent = static_cast<int>((entry >> 52) & 0x7FF) - 1023;
    return exponent < 21 || exponent > 72;
}

// The direction fractions of the table as it was when they were converted, beside what shows
// that it still is, and the last point made from them. The table may be rewritten between any
// two points (a load, or a caller writing it directly), so a point is made only once the rows
// it uses compare equal; converting them afresh for every point costs several times more.
// Zero-initialised, the cache holds the zero table and point 0.
struct DirectionCache {
    alignas(64) std::uint64_t table[kRows][kLanes] = {};  // the entries' bit patterns
    // The rows whose fractions in columns 0 .. 19 all follow from the high halves: those are
    // compared by the high halves alone, which halves the bytes read beside the table.
    std::uint32_t compactRows = 0;
    Words highs[kRows][4] = {};  // three used: a power of two finds a row with one shift
    Fractions fractions[kRows][kVectors] = {};
    // Row r: the fractions of rows 0 .. r together, what changes from number - 1 to a number
    // with r trailing zero bits.
    Fractions carries[kRows][kVectors] = {};
    Fractions point[kVectors] = {};  // the fractions of the rows of `number` together
    std::uint32_t number = 0;
};

thread_local DirectionCache cache;

void NoteCompactRow(int row)
{
    for (int k = 0; k < 4 * kGroups; ++k)
        if (!HighHalfSuffices(cache.table[row][k]))
            return;
    Words groups[kGroups + 1];
    std::memcpy(groups, cache.table[row], sizeof groups);
    for (int p = 0; 2 * p < kGroups; ++p)
        HighHalves(groups[2 * p], groups[2 * p + 1], cache.highs[row][p]);
    cache.compactRows |= std::uint32_t{1} << row;
}

[[gnu::noinline, gnu::cold]] void Refill()
{
    // Converting entries that a point does not use must not raise anything for that point.
    std::fenv_t status;
    std::feholdexcept(&status);
    alignas(32) std::int32_t fractions[kRows][kLanes] = {};
    for (int row = 0; row < kRows; ++row) {
        for (int k = 0; k < kRows; ++k) {
            const double v = sequenceData.DirectionNumbers[row][k];
            cache.table[row][k] = std::bit_cast<std::uint64_t>(v);
            fractions[row][k] = static_cast<std::int32_t>(DirectionBits(v, row));
        }
    }
    std::fesetenv(&status);
    std::memcpy(cache.fractions, fractions, sizeof fractions);
    cache.compactRows = 0;
    for (int row = 0; row < kRows; ++row)
        NoteCompactRow(row);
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
}

// Whether columns 0 .. Columns-1 (and column 20 when asked) of the given rows still hold what
// the cache converted.
template <int Columns, bool LastColumn>
[[gnu::always_inline]] inline bool RowsUnchanged(std::uint32_t rows)
{
    constexpr int groups = Columns / 4;
    Words changed{};
    std::uint64_t lastChanged = 0;
    for (std::uint32_t compact = rows & cache.compactRows; compact != 0; compact &= compact - 1) {
        const unsigned row = static_cast<unsigned>(std::countr_zero(compact));
        const double* entries = sequenceData.DirectionNumbers[row];
        const Words* highs = cache.highs[row];
        Words now[groups];
#pragma GCC unroll 8
        for (int g = 0; g < groups; ++g)
            std::memcpy(&now[g], entries + 4 * g, sizeof now[g]);
#pragma GCC unroll 4
        for (int p = 0; 2 * p < groups; ++p) {
            Words halves;
            if (2 * p + 1 < groups) {
                HighHalves(now[2 * p], now[2 * p + 1], halves);
                changed |= halves ^ highs[p];
            } else {
                constexpr Words firstGroupOnly = {~0ull, 0, ~0ull, 0};
                HighHalves(now[2 * p], now[2 * p], halves);
                changed |= (halves ^ highs[p]) & firstGroupOnly;
            }
        }
        if (LastColumn)
            lastChanged |=
                std::bit_cast<std::uint64_t>(entries[kRows - 1]) ^ cache.table[row][kRows - 1];
    }
    for (std::uint32_t full = rows & ~cache.compactRows; full != 0; full &= full - 1) {
        const int row = std::countr_zero(full);
        const double* entries = sequenceData.DirectionNumbers[row];
#pragma GCC unroll 8
        for (int k = 0; k < Columns; k += 4) {
            Words now, then;
            std::memcpy(&now, entries + k, sizeof now);
            std::memcpy(&then, &cache.table[row][k], sizeof then);
            changed |= now ^ then;
        }
        if (LastColumn)
            lastChanged |=
                std::bit_cast<std::uint64_t>(entries[kRows - 1]) ^ cache.table[row][kRows - 1];
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q)
        lastChanged |= changed[q];
    return lastChanged == 0;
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
[[gnu::always_inline]] inline void PointFromFractions(double* x, int n, std::uint32_t number)
{
    if (!RowsUnchanged<Columns, LastColumn>(number))
        Refill();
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
void LpTauPoint(double* x, int n, int i)
{
    const std::uint32_t number = (static_cast<std::uint32_t>(i) + 1u) & kRowMask;
    if (n <= 4)
        PointFromFractions<4, false>(x, n, number);
    else if (n <= 8)
        PointFromFractions<8, false>(x, n, number);
    else if (n <= 12)
        PointFromFractions<12, false>(x, n, number);
    else if (n <= 16)
        PointFromFractions<16, false>(x, n, number);
    else if (n <= 20)
        PointFromFractions<20, false>(x, n, number);
    else
        PointFromFractions<20, true>(x, n, number);
}

void LpTauPointInBox(double* x, const double* lower, const double* upper, int n, int i,
                     const double* shift)
{
    LpTauPoint(x, n, i);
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
