/*
 * Computes numbered benchmark functions at a point, from an instance built once at construction. A
 * call picks its case, carries the point through shifts, matrices and nonlinear maps in two work
 * vectors, applies a core formula and adds the instance's fOpt; some cases add a penalty on the
 * original point. The input is never written to. Because the work vectors belong to the object and
 * are overwritten by calls, one object must not serve two threads at once.
 */
#include "functions/bbob/Functions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "functions/bbob/Transformations.h"

namespace sodrava::bbob {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Halves go up, unlike std::round, which takes them away from zero: -2.5 gives -2 here, not -3.
double Round(double t) { return std::floor(t + 0.5); }

void Subtract(const double* x, const std::vector<double>& shift, double* z, int n)
{
    for (int i = 0; i < n; ++i)
        z[i] = x[i] - shift[i];
}

// `from` and the starting `sum` let a caller give the leading coordinate its own weight and add
// the rest here.
double Squares(const double* z, int from, int n, double sum = 0.0)
{
    for (int i = from; i < n; ++i)
        sum += z[i] * z[i];
    return sum;
}

double Weighted(const double* z, const std::vector<double>& w, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += w[i] * z[i] * z[i];
    return sum;
}

double RastriginCore(const double* z, int n)
{
    double cosines = 0.0;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        cosines += std::cos(kTwoPi * z[i]);
        squares += z[i] * z[i];
    }
    // At z = 0 the cosines add up to n and the value is 0; at z = (1, 0) they still do, and only
    // the square remains, giving 1.
    return 10.0 * (n - cosines) + squares;
}

// Rosenbrock's sum of coordinates z(0) .. z(n-1), each computed once.
template <class Coordinate>
double RosenbrockCore(Coordinate z, int n)
{
    double valley = 0.0;
    double distance = 0.0;
    double current = z(0);
    for (int i = 0; i < n - 1; ++i) {
        const double next = z(i + 1);
        const double a = current * current - next;
        valley += a * a;
        const double b = current - 1.0;
        distance += b * b;
        current = next;
    }
    // Zero when all coordinates are 1; for z = (0, 0) the valley term is 0 and the distance 1, so
    // the value is 1.
    return 100.0 * valley + distance;
}

double BentCigar(const double* z, int n)
{
    double sum = z[0] * z[0];
    for (int i = 1; i < n; ++i)
        sum += 1.0e6 * z[i] * z[i];
    return sum;
}

double LinearSlope(const Instance& in, const double* x)
{
    double sum = 0.0;
    for (int i = 0; i < in.n; ++i) {
        const double s = in.signs[i] * in.weights[i];
        // Beyond the optimum's face the slope is flat: the value there is that of the face.
        const double xi = x[i] * in.xOpt[i] < 25.0 ? x[i] : in.xOpt[i];
        // With an xOpt of 5 and a positive s, x = 7 is taken as 5 and the term is 5s - 5s = 0,
        // while x = 4 leaves s.
        sum += 5.0 * std::fabs(s) - s * xi;
    }
    return sum;
}

double AttractiveSector(const Instance& in, const double* z)
{
    double sum = 0.0;
    // A coordinate on the same side as its shift counts ten thousand times more: 0.1 adds 100
    // there and 0.01 on the other side.
    for (int i = 0; i < in.n; ++i)
        sum += in.shift[i] * z[i] > 0.0 ? 100.0 * 100.0 * z[i] * z[i] : z[i] * z[i];
    return std::pow(Oscillate(sum), 0.9);
}

double StepEllipsoid(const Instance& in, const double* x, double* y, double* z)
{
    const int n = in.n;
    Subtract(x, in.shift, z, n);
    Multiply(in.first, z, y);
    // Saved before the loop rounds y[0]; its small share in the maximum below keeps a slope where
    // the rounded coordinates are all 0.
    const double first = y[0];
    // Steps are 1 wide beyond 0.5 and 0.1 wide within it: 1.3 becomes 1, and 0.26 becomes 0.3.
    for (int i = 0; i < n; ++i)
        y[i] = std::fabs(y[i]) > 0.5 ? Round(y[i]) : Round(10.0 * y[i]) / 10.0;
    Multiply(in.second, y, z);
    return 0.1 * std::max(std::fabs(first) * 1.0e-4, Weighted(z, in.weights, n)) + Penalty(x, n);
}

double Weierstrass(const Instance& in, const double* z)
{
    double sum = 0.0;
    for (int i = 0; i < in.n; ++i)
        for (std::size_t k = 0; k < in.amplitudes.size(); ++k)
            sum += std::cos(kTwoPi * (z[i] + 0.5) * in.frequencies[k]) * in.amplitudes[k];
    // The exponent is a whole number, so a difference that rounding leaves slightly negative does
    // not turn into NaN.
    return 10.0 * std::pow(sum / in.n - in.offset, 3.0);
}

double SchaffersF7(const double* z, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n - 1; ++i) {
        // This is the squared length of a neighbouring pair, so the powers 0.25 and 0.1 are 0.5
        // and 0.2 of the length itself. The mean over n - 1 pairs needs n of at least 2.
        const double t = z[i] * z[i] + z[i + 1] * z[i + 1];
        sum += std::pow(t, 0.25) * (1.0 + std::pow(std::sin(50.0 * std::pow(t, 0.1)), 2.0));
    }
    return std::pow(sum / (n - 1.0), 2.0);
}

double GriewankRosenbrock(const double* z, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n - 1; ++i) {
        const double a = z[i] * z[i] - z[i + 1];
        const double b = 1.0 - z[i];
        const double t = 100.0 * a * a + b * b;
        sum += t / 4000.0 - std::cos(t);
    }
    // With all coordinates at 1, t is 0 and each pair adds -1, so the sum is -(n - 1) and the
    // leading 10 brings the value to 0. Needs n of at least 2.
    return 10.0 + 10.0 * sum / (n - 1);
}

double Schwefel(const Instance& in, const double* x, double* z)
{
    const int n = in.n;
    for (int i = 0; i < n; ++i)
        z[i] = 2.0 * (in.signs[i] * x[i]);
    // Each coordinate leans on the one before it: go from the last back.
    for (int i = n - 1; i > 0; --i)
        z[i] = z[i] + 0.25 * (z[i - 1] - 2.0 * std::fabs(in.shift[i - 1]));
    // Scaling is done about `twice`, so a coordinate already there is not moved by its weight and
    // becomes 100 * twice.
    for (int i = 0; i < n; ++i) {
        const double twice = 2.0 * std::fabs(in.shift[i]);
        z[i] = 100.0 * (in.weights[i] * (z[i] - twice) + twice);
    }
    double penalty = 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        // Only the part beyond 500 in size is punished: 510 adds 100 to the penalty, which is 1
        // after the final factor 0.01.
        const double beyond = std::fabs(z[i]) - 500.0;
        if (beyond > 0.0)
            penalty += beyond * beyond;
        sum += z[i] * std::sin(std::sqrt(std::fabs(z[i])));
    }
    return 0.01 * (penalty + 418.9828872724339 - sum / n);
}

double Gallagher(const Instance& in, const double* x, double* y)
{
    const int n = in.n;
    Multiply(in.first, x, y);
    const double factor = -0.5 / n;
    double highest = 0.0;
    for (int i = 0; i < in.peaks; ++i) {
        // Both tables are flat, with n entries for each peak: in dimension 5, peak 2 starts at
        // index 10.
        const double* place = &in.peakPlaces[static_cast<std::size_t>(i) * n];
        const double* scale = &in.peakScales[static_cast<std::size_t>(i) * n];
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const double d = y[j] - place[j];
            sum += scale[j] * d * d;
        }
        // The tallest contribution counts, not the sum, so peaks do not lift one another. At a
        // peak's own place the exponential is 1 and it contributes its full height.
        highest = std::max(highest, in.peakHeights[i] * std::exp(factor * sum));
    }
    const double t = Oscillate(10.0 - highest);
    return t * t + Penalty(x, n);
}

double Katsuura(const double* z, int n)
{
    double product = 1.0;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 1; j < 33; ++j) {
            const double p = std::pow(2.0, j);
            // The distance from p * z to the nearest integer, scaled back by p. For z = 0.25, p =
            // 2 gives 0.5 / 2 = 0.25 and larger p give 0; for whole z every term is 0, the product
            // stays 1 and the function is 0.
            sum += std::fabs(p * z[i] - Round(p * z[i])) / p;
        }
        product *= 1.0 + (i + 1.0) * sum;
    }
    return 10.0 / n / n * (-1.0 + std::pow(product, 10.0 / std::pow(n, 1.2)));
}

double LunacekBiRastrigin(const Instance& in, const double* x, double* y, double* z)
{
    const int n = in.n;
    constexpr double mu0 = 2.5;
    constexpr double d = 1.0;
    // For n = 5 the root is 5, so s = 1 - 0.5 / 0.9 = 0.444 and mu1 is about -3.44. From n = 2 on
    // s is positive, as the root in mu1 needs.
    const double s = 1.0 - 0.5 / (std::sqrt(n + 20.0) - 4.1);
    const double mu1 = -std::sqrt((mu0 * mu0 - d) / s);
    double near = 0.0;
    double far = 0.0;
    for (int i = 0; i < n; ++i) {
        const double xHat = in.signs[i] * (2.0 * x[i]);
        near += (xHat - mu0) * (xHat - mu0);
        far += (xHat - mu1) * (xHat - mu1);
        z[i] = xHat - mu0;
    }
    Multiply(in.first, z, y);
    Multiply(in.second, y, z);
    double cosines = 0.0;
    for (int i = 0; i < n; ++i)
        cosines += std::cos(kTwoPi * z[i]);
    // The lower of two bowls, centred at mu0 and mu1, the second raised by d * n. Where each xHat
    // equals mu0, near is 0, the cosines sum to n, and only the penalty can remain.
    return std::min(near, d * n + s * far) + 10.0 * (n - cosines) + 1e4 * Penalty(x, n);
}

}  // namespace

Function::Function(int function, int number, int n)
    : in_(BuildInstance(function, number, n)), a_(n), b_(n)
{
}

double Function::operator()(const double* x)
{
    const Instance& in = in_;
    const int n = in.n;
    // Matrix products read one buffer and write the other, so no product overwrites its own input;
    // the result ends in z or y depending on how many a case uses.
    double* z = a_.data();
    double* y = b_.data();
    const auto shifted = [&] { Subtract(x, in.shift, z, n); };
    switch (in.function) {
    case 1:
        shifted();
        return Squares(z, 0, n) + in.fOpt;
    case 2:
        shifted();
        Oscillate(z, n);
        return Weighted(z, in.weights, n) + in.fOpt;
    case 3:
        shifted();
        Oscillate(z, n);
        // The order of the maps is part of the function: they are nonlinear, so swapping them or
        // scaling first would change its values.
        Asymmetric(z, n, 0.2);
        for (int i = 0; i < n; ++i)
            z[i] = in.weights[i] * z[i];
        return RastriginCore(z, n) + in.fOpt;
    case 4:
        shifted();
        Oscillate(z, n);
        // Positive values at even indices, counted from 0, are stretched ten times more: with
        // weight 1, 0.5 becomes 5 at index 0 but stays 0.5 at index 1.
        for (int i = 0; i < n; ++i)
            z[i] = (z[i] > 0.0 && i % 2 == 0 ? 10.0 * in.weights[i] : in.weights[i]) * z[i];
        return RastriginCore(z, n) + in.fOpt + in.penaltyFactor * Penalty(x, n);
    case 5:
        return LinearSlope(in, x) + in.fOpt;
    case 6:
        shifted();
        Multiply(in.first, z, y);
        return AttractiveSector(in, y) + in.fOpt;
    case 7:
        return StepEllipsoid(in, x, y, z) + in.fOpt;
    case 8:
        // Adding 1 puts x = shift at the point where the core is 0, so the value there is fOpt.
        // Coordinates are computed on demand, without a work vector.
        return RosenbrockCore([&](int i) { return in.scale * (x[i] - in.shift[i]) + 1.0; }, n) +
               in.fOpt;
    case 9:
        Multiply(in.first, x, z, 0.5);
        return RosenbrockCore([z](int i) { return z[i]; }, n) + in.fOpt;
    case 10:
        shifted();
        Multiply(in.first, z, y);
        Oscillate(y, n);
        return Weighted(y, in.weights, n) + in.fOpt;
    case 11:
        shifted();
        Multiply(in.first, z, y);
        Oscillate(y, n);
        return Squares(y, 1, n, 1.0e6 * y[0] * y[0]) + in.fOpt;
    case 12:
        shifted();
        Multiply(in.first, z, y);
        Asymmetric(y, n, 0.5);
        // The same matrix is applied again after the asymmetric map, not in.second.
        Multiply(in.first, y, z);
        return BentCigar(z, n) + in.fOpt;
    case 13:
        shifted();
        Multiply(in.first, z, y);
        // The first coordinate counts by its square, the rest by their length: 0.1 costs 0.01 in
        // the first but 10 in another.
        return 100.0 * std::sqrt(Squares(y, 1, n)) + y[0] * y[0] + in.fOpt;
    case 14: {
        shifted();
        Multiply(in.first, z, y);
        double sum = 0.0;
        // The absolute value is needed because pow gives NaN for a negative base with a fractional
        // exponent.
        for (int i = 0; i < n; ++i)
            sum += std::pow(std::fabs(y[i]), in.weights[i]);
        return std::sqrt(sum) + in.fOpt;
    }
    case 15:
        shifted();
        Multiply(in.first, z, y);
        Oscillate(y, n);
        Asymmetric(y, n, 0.2);
        Multiply(in.second, y, z);
        return RastriginCore(z, n) + in.fOpt;
    case 16:
        shifted();
        Multiply(in.first, z, y);
        Oscillate(y, n);
        Multiply(in.second, y, z);
        return Weierstrass(in, z) + in.fOpt + in.penaltyFactor * Penalty(x, n);
    // The two share one path, so they can differ only in what BuildInstance put into the instance.
    case 17:
    case 18:
        shifted();
        Multiply(in.first, z, y);
        Asymmetric(y, n, 0.5);
        Multiply(in.second, y, z);
        return SchaffersF7(z, n) + in.fOpt + in.penaltyFactor * Penalty(x, n);
    case 19:
        Multiply(in.first, x, z);
        for (int i = 0; i < n; ++i)
            z[i] += 0.5;
        return GriewankRosenbrock(z, n) + in.fOpt;
    case 20:
        return Schwefel(in, x, z) + in.fOpt;
    // Here too the difference, such as the number of peaks, can come only from the instance.
    case 21:
    case 22:
        return Gallagher(in, x, y) + in.fOpt;
    case 23:
        shifted();
        Multiply(in.first, z, y);
        return Katsuura(y, n) + in.fOpt + in.penaltyFactor * Penalty(x, n);
    case 24:
        return LunacekBiRastrigin(in, x, y, z) + in.fOpt;
    default:
        return 0.0;
    }
}

}  // namespace sodrava::bbob
