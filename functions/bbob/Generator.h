#pragma once
#include <vector>

namespace sodrava::bbob {

// A square matrix, row by row.
struct Matrix {
    int n = 0;
    std::vector<double> a;

    Matrix() = default;
    explicit Matrix(int size) : n(size), a(static_cast<std::size_t>(size) * size, 0.0) {}
    double& operator()(int row, int column) { return a[static_cast<std::size_t>(row) * n + column]; }
    double operator()(int row, int column) const
    {
        return a[static_cast<std::size_t>(row) * n + column];
    }
};

// The suite's own seeded generator: every instance is a function of these numbers only, so
// they must come out as the 2009 code draws them.
std::vector<double> Uniform(int count, long seed);
std::vector<double> Gaussian(int count, long seed);
// An orthogonal matrix: Gaussian entries, columns made orthonormal one after another.
Matrix Rotation(long seed, int n);
// The optimum's place, on a grid of 1e-4 in [-4, 4).
std::vector<double> OptimumPlace(long seed, int n);
// The optimum's value of a function's instance: two decimals, within [-1000, 1000].
double OptimumValue(int function, int instance);

}  // namespace sodrava::bbob
