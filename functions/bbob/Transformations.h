#pragma once
#include "functions/bbob/Generator.h"

namespace sodrava::bbob {

// The smooth oscillation of the suite, of one number (0 stays 0).
double Oscillate(double t);

// Each coordinate oscillated, in place.
inline void Oscillate(double* x, int n)
{
    for (int i = 0; i < n; ++i)
        x[i] = Oscillate(x[i]);
}

// The positive coordinates raised to 1 + beta * i / (n - 1) * sqrt(x_i), in place.
void Asymmetric(double* x, int n, double beta);

// How far the point lies outside [-5, 5]^n: the sum of the squared excesses.
inline double Penalty(const double* x, int n)
{
    double penalty = 0.0;
    for (int i = 0; i < n; ++i) {
        const double above = x[i] - 5.0;
        const double below = -5.0 - x[i];
        if (above > 0.0)
            penalty += above * above;
        else if (below > 0.0)
            penalty += below * below;
    }
    return penalty;
}

// y = M x + start, each row summed from start in the column order the suite sums in. Four rows
// at a time: their sums do not wait on each other.
inline void Multiply(const Matrix& m, const double* x, double* y, double start = 0.0)
{
    const int n = m.n;
    const double* row = m.a.data();
    int i = 0;
    for (; i + 4 <= n; i += 4, row += 4 * n) {
        double s0 = start, s1 = start, s2 = start, s3 = start;
        for (int j = 0; j < n; ++j) {
            s0 += x[j] * row[j];
            s1 += x[j] * row[n + j];
            s2 += x[j] * row[2 * n + j];
            s3 += x[j] * row[3 * n + j];
        }
        y[i] = s0;
        y[i + 1] = s1;
        y[i + 2] = s2;
        y[i + 3] = s3;
    }
    for (; i < n; ++i, row += n) {
        double sum = start;
        for (int j = 0; j < n; ++j)
            sum += x[j] * row[j];
        y[i] = sum;
    }
}

// i / (n - 1): where coordinate i sits between the first (0) and the last (1).
inline double Position(int i, int n) { return static_cast<double>(i) / (n - 1.0); }

}  // namespace sodrava::bbob
