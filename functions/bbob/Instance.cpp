/*
 * Draws the constants of one instance before any point is evaluated. BuildInstance derives a seed
 * from the function and instance numbers, fills in the optimum's value and a default place, and
 * then a switch adds the matrices, weights, signs or peaks that the function needs. The helpers
 * above it compose rotations with diagonal scalings and lay out the Gallagher peaks. Draws that
 * share a seed repeat the same numbers, so the seed offsets are part of the result.
 */
#include "functions/bbob/Instance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "functions/bbob/Transformations.h"

namespace sodrava::bbob {

namespace {

// R diag(base^(k / (n - 1))) Q, summed over k as the suite sums it.
Matrix Conditioned(const Matrix& r, double base, const Matrix& q)
{
    // For n = 3 and base 100 the diagonal is 1, 10, 100. The sum adds to the zeros that Matrix
    // starts with, and changing the loop or multiplication order would change the last bits.
    const int n = r.n;
    Matrix m(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                m(i, j) += r(i, k) * std::pow(base, Position(k, n)) * q(k, j);
    return m;
}

// Row i of q scaled by factor(i).
template <class Factor>
Matrix RowsScaled(Matrix q, Factor factor)
{
    // q is taken by value, so the caller's matrix stays as it was, which case 9 relies on when it
    // uses r again afterwards.
    for (int i = 0; i < q.n; ++i) {
        const double f = factor(i);
        for (int j = 0; j < q.n; ++j)
            q(i, j) = f * q(i, j);
    }
    return q;
}

// Weights that grow geometrically from 1 at the first coordinate to base at the last; n must be at
// least 2, as Position divides by n - 1.
std::vector<double> Powers(int n, double base)
{
    std::vector<double> w(n);
    for (int i = 0; i < n; ++i)
        w[i] = std::pow(base, Position(i, n));
    return w;
}

// Where z = scale R x + 1/2 is 1: R^T 1 / (2 scale).
std::vector<double> HalfColumnSums(const Matrix& m, double scale)
{
    // R is orthogonal, so its inverse is its transpose: scale R x = 1/2 in every row gives x_j as
    // the sum of column j over 2 * scale.
    std::vector<double> x(m.n);
    for (int j = 0; j < m.n; ++j) {
        double sum = 0;
        for (int i = 0; i < m.n; ++i)
            sum += m(i, j);
        x[j] = sum / (2.0 * scale);
    }
    return x;
}

// The indices 0 .. values.size()-1 in the order of their values.
std::vector<int> Ranking(const std::vector<double>& values)
{
    // Entry r is the index of the r-th smallest value, not the rank of value r: {0.7, 0.1, 0.4}
    // gives {1, 2, 0}. The sort is stable, so equal values keep their index order.
    std::vector<int> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return values[a] < values[b]; });
    return order;
}

// Fills the peak fields and replaces in.xOpt. Peak 0 is the highest and marks the optimum; the
// others get shuffled conditions and evenly spaced heights. peaks selects the constants: 101 uses
// one set, another count the other.
void BuildGallagher(Instance& in, long seed, int peaks)
{
    const int n = in.n;
    const bool many = peaks == 101;
    const double b = many ? 10.0 : 9.8;
    const double c = many ? 5.0 : 4.9;
    constexpr double maxCondition = 1000.0;
    in.peaks = peaks;
    in.first = Rotation(seed, n);

    // The order holds 0 .. peaks - 2, so dividing by peaks - 2 below spreads the exponents over 0
    // to 1 and each condition from 1 to 1000 occurs once among the lesser peaks.
    const std::vector<int> conditionRank = Ranking(Uniform(peaks - 1, seed));
    std::vector<double> condition(peaks);
    condition[0] = many ? std::sqrt(maxCondition) : maxCondition;
    in.peakHeights.assign(peaks, 10.0);
    for (int i = 1; i < peaks; ++i) {
        condition[i] = std::pow(maxCondition, static_cast<double>(conditionRank[i - 1]) /
                                                  static_cast<double>(peaks - 2));
        // Heights rise linearly from 1.1 at peak 1 to 9.1 at the last peak, all below the 10 of
        // peak 0.
        in.peakHeights[i] = static_cast<double>(i - 1) / static_cast<double>(peaks - 2) *
                                (9.1 - 1.1) +
                            1.1;
    }
    in.peakScales.resize(static_cast<std::size_t>(peaks) * n);
    for (int i = 0; i < peaks; ++i) {
        // Each peak shuffles its scales with its own seed. The exponents run from -0.5 to 0.5, so
        // a condition of 100 gives scales from 0.1 to 10, whose product is 1 up to rounding.
        const std::vector<int> rank = Ranking(Uniform(n, seed + 1000L * i));
        for (int j = 0; j < n; ++j)
            in.peakScales[static_cast<std::size_t>(i) * n + j] = std::pow(
                condition[i], static_cast<double>(rank[j]) / static_cast<double>(n - 1) - 0.5);
    }

    // Peak j owns the n numbers from j * n on. The first n serve twice, for in.xOpt and for the
    // place of peak 0.
    const std::vector<double> u = Uniform(n * peaks, seed);
    in.xOpt.resize(n);
    in.peakPlaces.assign(static_cast<std::size_t>(peaks) * n, 0.0);
    for (int i = 0; i < n; ++i) {
        in.xOpt[i] = 0.8 * (b * u[i] - c);
        for (int j = 0; j < peaks; ++j) {
            double& place = in.peakPlaces[static_cast<std::size_t>(j) * n + i];
            // Places are stored already rotated by in.first. With the factor 0.8 on peak 0, its
            // place is in.first times in.xOpt, so the two must change together.
            for (int k = 0; k < n; ++k)
                place += in.first(i, k) * (b * u[static_cast<std::size_t>(j) * n + k] - c);
            if (j == 0)
                place *= 0.8;
        }
    }
}

}  // namespace

Instance BuildInstance(int function, int number, int n)
{
    Instance in;
    in.function = function;
    in.number = number;
    in.n = n;
    in.fOpt = OptimumValue(function, number);
    // Two functions use the seed of another, as in 2009.
    const long seed = (function == 4 ? 3 : function == 18 ? 17 : function) + 10000L * number;
    const std::vector<double> xOpt = OptimumPlace(seed, n);
    // The second rotation of an instance draws with an offset seed, which keeps it different from
    // Rotation(seed, n).
    const auto rotations = [&] { return Rotation(seed + 1000000, n); };
    const double sqrt10 = std::sqrt(10.0);
    in.xOpt = xOpt;
    // The shift starts equal to the optimum. A case that moves one of them must decide whether the
    // other follows.
    in.shift = xOpt;

    switch (function) {
    case 1:
        break;
    case 2:
        in.weights = Powers(n, 1.0e6);
        break;
    case 3:
        in.weights.resize(n);
        for (int i = 0; i < n; ++i)
            in.weights[i] = std::pow(10.0, 0.5 * i / (n - 1.0));
        break;
    case 4:
        // Coordinates 0, 2, 4, ... are made positive in both vectors, so shift and optimum still
        // agree.
        for (int i = 0; i < n; i += 2)
            in.shift[i] = in.xOpt[i] = std::fabs(xOpt[i]);
        in.weights = Powers(n, sqrt10);
        in.penaltyFactor = 100.0;
        break;
    case 5:
        in.weights = Powers(n, std::sqrt(100.0));
        in.signs.resize(n);
        for (int i = 0; i < n; ++i) {
            // The optimum moves to a corner of [-5, 5]^n chosen by the drawn signs: a drawn -1.2
            // gives sign -1 and optimum -5. The shift keeps the drawn place.
            in.signs[i] = xOpt[i] < 0.0 ? -1.0 : 1.0;
            in.xOpt[i] = 5.0 * in.signs[i];
        }
        break;
    case 6:
    case 13:
        in.first = Conditioned(rotations(), sqrt10, Rotation(seed, n));
        break;
    case 7:
        in.first = RowsScaled(Rotation(seed, n), [n](int i) {
            return std::sqrt(std::pow(100.0 / 10.0, static_cast<double>(i) / (n - 1)));
        });
        in.second = rotations();
        in.weights = Powers(n, 100.0);
        break;
    case 8:
        // Shrinking by 0.75 takes the place from [-4, 4) to [-3, 3); the optimum is copied
        // afterwards so that it matches.
        for (double& x : in.shift)
            x *= 0.75;
        in.xOpt = in.shift;
        // The root exceeds 8 only above n = 64, so the scale is 1 for all dimensions up to
        // kMaxDimension.
        in.scale = std::max(1.0, std::sqrt(static_cast<double>(n)) / 8.0);
        break;
    case 9:
    case 19: {
        in.scale = std::max(1.0, std::sqrt(static_cast<double>(n)) / 8.0);
        const Matrix r = Rotation(seed, n);
        in.first = RowsScaled(r, [&](int) { return in.scale; });
        // No shift applies here: the optimum follows from the linear map itself, and
        // HalfColumnSums needs the unscaled r because it divides by the scale on its own.
        in.shift.clear();
        in.xOpt = HalfColumnSums(r, in.scale);
        break;
    }
    case 10:
        in.first = rotations();
        in.weights = Powers(n, 1.0e6);
        break;
    case 11:
        in.first = rotations();
        break;
    case 12:
        // The place is drawn again with the offset seed, replacing both copies of the first draw.
        in.xOpt = in.shift = OptimumPlace(seed + 1000000, n);
        in.first = rotations();
        break;
    case 14:
        in.first = rotations();
        in.weights.resize(n);
        // Exponents rise evenly from 2 to 6; n = 3 gives 2, 4, 6.
        for (int i = 0; i < n; ++i)
            in.weights[i] = 2.0 + (4.0 * i) / (n - 1.0);
        break;
    case 15:
        in.first = rotations();
        // in.first is reused as the left factor, so it must be set before this line.
        in.second = Conditioned(in.first, sqrt10, Rotation(seed, n));
        break;
    case 16: {
        in.first = rotations();
        // A base of 1/10 makes the diagonal fall from 1 to 0.1 instead of rising.
        in.second = Conditioned(in.first, 1.0 / std::sqrt(100.0), Rotation(seed, n));
        in.penaltyFactor = 10.0 / n;
        constexpr int terms = 12;
        for (int k = 0; k < terms; ++k) {
            in.amplitudes.push_back(std::pow(0.5, k));
            in.frequencies.push_back(std::pow(3.0, k));
            // Each frequency 3^k is odd, so each cosine of pi * 3^k is -1 and the offset comes to
            // about -(2 - 2^-11), or -1.9995.
            in.offset += in.amplitudes[k] * std::cos(2 * std::numbers::pi * in.frequencies[k] * 0.5);
        }
        break;
    }
    case 17:
    case 18: {
        const double condition = function == 17 ? 10.0 : 1000.0;
        in.first = rotations();
        in.second = Rotation(seed, n);
        for (int i = 0; i < n; ++i) {
            // The last row is scaled by the root of the condition, about 3.16 for function 17 and
            // 31.6 for function 18.
            const double f = std::pow(std::sqrt(condition), Position(i, n));
            for (int j = 0; j < n; ++j)
                in.second(i, j) = in.second(i, j) * f;
        }
        in.penaltyFactor = 10.0;
        break;
    }
    case 20: {
        const std::vector<double> u = Uniform(n, seed);
        in.signs.resize(n);
        for (int i = 0; i < n; ++i) {
            // A draw below 0.5 gives -1. The shift and the optimum use constants that differ in
            // the last digit, so they are about 2e-10 apart and neither can stand in for the
            // other.
            in.signs[i] = u[i] - 0.5 < 0.0 ? -1.0 : 1.0;
            in.shift[i] = 0.5 * 4.2096874637 * in.signs[i];
            in.xOpt[i] = 0.5 * 4.2096874633 * in.signs[i];
        }
        in.weights = Powers(n, sqrt10);
        break;
    }
    case 21:
        BuildGallagher(in, seed, 101);
        break;
    case 22:
        BuildGallagher(in, seed, 21);
        break;
    case 23:
        in.first = Conditioned(rotations(), std::sqrt(100.0), Rotation(seed, n));
        in.penaltyFactor = 1.0;
        break;
    case 24: {
        const std::vector<double> g = Gaussian(n, seed);
        in.signs.resize(n);
        for (int i = 0; i < n; ++i) {
            in.signs[i] = g[i] < 0.0 ? -1.0 : 1.0;
            // Each coordinate of the optimum is 1.25 or -1.25, by the sign of a normal draw; the
            // shift keeps the drawn place.
            in.xOpt[i] = 0.5 * 2.5 * in.signs[i];
        }
        in.first = RowsScaled(Rotation(seed, n), [n](int i) {
            return std::pow(std::sqrt(100.0), static_cast<double>(i) / static_cast<double>(n - 1));
        });
        in.second = rotations();
        in.penaltyFactor = 1e4;
        break;
    }
    default:
        break;
    }
    return in;
}

}  // namespace sodrava::bbob
