/*
 * Turns a seed into the numbers an instance is built from. Uniform steps an integer generator
 * through a shuffle table, Gaussian makes normal numbers from pairs of uniform ones, and the
 * rotation, the optimum's place and its value are drawn from those two. Nothing is kept between
 * calls, so equal arguments give equal results.
 */
#include "functions/bbob/Generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sodrava::bbob {

namespace {

// Park and Miller's minimal standard step, in Schrage's form.
long NextSeed(long seed)
{
    // 2147483647 is 127773 * 16807 + 2836, so this split takes the remainder without forming the
    // full product; a negative result needs the modulus added once.
    const long quotient = static_cast<int>(std::floor(static_cast<double>(seed) / 127773.0));
    seed = 16807 * (seed - quotient * 127773) - 2836 * quotient;
    return seed < 0 ? seed + 2147483647 : seed;
}

}  // namespace

std::vector<double> Uniform(int count, long seed)
{
    seed = std::max(std::labs(seed), 1L);
    // A shuffle table of 32, filled after 8 steps to forget the seed.
    long table[32];
    for (int i = 39; i >= 0; --i) {
        seed = NextSeed(seed);
        if (i < 32)
            table[i] = seed;
    }
    long drawn = table[0];
    std::vector<double> r(static_cast<std::size_t>(count));
    for (double& u : r) {
        seed = NextSeed(seed);
        // The last number drawn picks the slot: at most 2147483646 / 67108865, just under 32, so
        // the index stays within 0 .. 31.
        const long slot = static_cast<int>(std::floor(static_cast<double>(drawn) / 67108865.0));
        drawn = table[slot];
        table[slot] = seed;
        u = static_cast<double>(drawn) / 2.147483647e9;
        if (u == 0.0)
            u = 1e-99;
    }
    return r;
}

std::vector<double> Gaussian(int count, long seed)
{
    const std::vector<double> u = Uniform(2 * count, seed);
    std::vector<double> g(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The first half of u gives the radii and the second half the angles, hence the 2 * count
        // draws.
        g[i] = std::sqrt(-2 * std::log(u[i])) * std::cos(2 * std::numbers::pi * u[count + i]);
        if (g[i] == 0.0)
            g[i] = 1e-99;
    }
    return g;
}

Matrix Rotation(long seed, int n)
{
    const std::vector<double> g = Gaussian(n * n, seed);
    Matrix b(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b(i, j) = g[static_cast<std::size_t>(j) * n + i];
    // Gram-Schmidt on the columns, in place.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < i; ++j) {
            // The product uses column i as already reduced by earlier columns, so the loop order
            // affects the rounding.
            double product = 0;
            for (int k = 0; k < n; ++k)
                product += b(k, i) * b(k, j);
            for (int k = 0; k < n; ++k)
                b(k, i) -= product * b(k, j);
        }
        double squares = 0;
        for (int k = 0; k < n; ++k)
            squares += b(k, i) * b(k, i);
        for (int k = 0; k < n; ++k)
            b(k, i) /= std::sqrt(squares);
    }
    return b;
}

std::vector<double> OptimumPlace(long seed, int n)
{
    std::vector<double> x = Uniform(n, seed);
    for (double& xi : x) {
        // A draw of 0.5 gives 8 * 0.5 - 4 = 0, which is then moved to -1e-5.
        xi = 8 * std::floor(1e4 * xi) / 1e4 - 4;
        if (xi == 0.0)
            xi = -1e-5;
    }
    return x;
}

double OptimumValue(int function, int instance)
{
    // Two functions draw with the seed of another, as in 2009.
    const long base = function == 4 ? 3 : function == 18 ? 17 : function;
    const long seed = base + 10000L * instance;
    const double numerator = Gaussian(1, seed)[0];
    const double denominator = Gaussian(1, seed + 1)[0];
    // A ratio of 0.123456 becomes floor(1234.56 + 0.5) / 100 = 12.35. Gaussian never returns 0, so
    // the division is defined.
    const double rounded = std::floor(100.0 * 100.0 * numerator / denominator + 0.5) / 100.0;
    return std::min(1000.0, std::max(-1000.0, rounded));
}

}  // namespace sodrava::bbob
