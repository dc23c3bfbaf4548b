/*
 * Bends coordinates one by one without changing their sign, working through logarithms and powers;
 * zero is passed through because its logarithm does not exist.
 */
#include "functions/bbob/Transformations.h"

#include <cmath>

namespace sodrava::bbob {

double Oscillate(double t)
{
    constexpr double alpha = 0.1;
    if (t > 0.0) {
        const double u = std::log(t) / alpha;
        return std::pow(std::exp(u + 0.49 * (std::sin(u) + std::sin(0.79 * u))), alpha);
    }
    if (t < 0.0) {
        const double u = std::log(-t) / alpha;
        return -std::pow(std::exp(u + 0.49 * (std::sin(0.55 * u) + std::sin(0.31 * u))), alpha);
    }
    return 0.0;
}

void Asymmetric(double* x, int n, double beta)
{
    // Coordinate 0 has exponent 1 and keeps its value; n must be at least 2.
    for (int i = 0; i < n; ++i)
        if (x[i] > 0.0)
            x[i] = std::pow(x[i], 1.0 + beta * i / (n - 1.0) * std::sqrt(x[i]));
}

}  // namespace sodrava::bbob
