// Each BBOB function at N = 10 as a run evaluates it (its instance's shift, rotations and f_opt,
// built once) beside a straightforward implementation of the same formula on the point itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "BenchSupport.h"
#include "Cases.h"
#include "Registration.h"
#include "functions/ObjectiveFactory.h"
#include "functions/bbob/Instance.h"
#include "functions/bbob/Transformations.h"

namespace sodrava::bench {

namespace {

// The array sizes, the flat indexing and the divisors below use this constant, and the case names
// promise this dimension, so it comes from Cases.h instead of being set here.
constexpr int kN = kBbobBenchDimension;
constexpr int kPointCount = 4096;
constexpr double kTwoPi = 2 * std::numbers::pi;

using bbob::Asymmetric;
using bbob::Oscillate;
using bbob::Penalty;

template <class Evaluate>
void Evaluations(benchmark::State& state, Evaluate evaluate)
{
    // The fixed seed gives both variants of a function the same 4096 points, so their times differ
    // only by the evaluation. The counter holds the points per iteration, 4096, by which an
    // iteration's time is divided to get the cost of one evaluation.
    EvaluateEach(state, SpreadPoints(kPointCount, kN, -5.0, 5.0, 2024), kN, evaluate,
                 kEvaluations);
}

// The formulas' per-coordinate factors, base^(i / (N - 1)).
struct Factors {
    explicit Factors(double base)
    {
        for (int i = 0; i < kN; ++i)
            f[i] = std::pow(base, bbob::Position(i, kN));
    }
    double f[kN];
};

double Rastrigin(const double* z)
{
    double sum = 0.0;
    // At z = 0 each term is -10, so the ten terms sum to -100 and the 10 * kN added below brings
    // the value to 0.
    for (int i = 0; i < kN; ++i)
        sum += z[i] * z[i] - 10.0 * std::cos(kTwoPi * z[i]);
    return 10.0 * kN + sum;
}

// The value is 0 where every shifted coordinate is 1, so shift 1.0 puts the minimum at the origin
// and shift 0.5 puts it at 0.5 in each coordinate.
double Rosenbrock(const double* x, double shift)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < kN; ++i) {
        const double a = x[i] + shift, b = x[i + 1] + shift;
        sum += 100.0 * (a * a - b) * (a * a - b) + (a - 1.0) * (a - 1.0);
    }
    return sum;
}

double Schaffers(const double* x, double condition)
{
    // Static, so the powers are computed on the first call and later evaluations only read them.
    // The exact comparison below works because the callers pass the literals 10.0 and 1000.0; any
    // other condition would get the 1000 scale.
    static const Factors scale10(std::sqrt(10.0)), scale1000(std::sqrt(1000.0));
    const Factors& scale = condition == 10.0 ? scale10 : scale1000;
    double z[kN];
    std::copy(x, x + kN, z);
    Asymmetric(z, kN, 0.5);
    for (int i = 0; i < kN; ++i)
        z[i] *= scale.f[i];
    double sum = 0.0;
    for (int i = 0; i + 1 < kN; ++i) {
        // s is the squared length of a neighbouring pair, so the powers 0.25 and 0.1 are the
        // square root and the fifth root of that length, without a separate sqrt.
        const double s = z[i] * z[i] + z[i + 1] * z[i + 1];
        const double sine = std::sin(50.0 * std::pow(s, 0.1));
        sum += std::pow(s, 0.25) * (1.0 + sine * sine);
    }
    const double mean = sum / (kN - 1);
    return mean * mean + 10.0 * Penalty(x, kN);
}

// The Gallagher peaks of instance 1, without its rotation.
double Gallagher(const double* x, int function)
{
    // Both peak sets are built on the first call, whichever function asks, and are then only read.
    static const bbob::Instance peaks101 = bbob::BuildInstance(21, 1, kN);
    static const bbob::Instance peaks21 = bbob::BuildInstance(22, 1, kN);
    const bbob::Instance& in = function == 21 ? peaks101 : peaks21;
    double highest = 0.0;
    for (int p = 0; p < in.peaks; ++p) {
        double sum = 0.0;
        for (int j = 0; j < kN; ++j) {
            // The places and scales are flat arrays with kN entries per peak: coordinate 3 of peak
            // 2 is at 2 * 10 + 3 = 23.
            const double d = x[j] - in.peakPlaces[std::size_t(p) * kN + j];
            sum += in.peakScales[std::size_t(p) * kN + j] * d * d;
        }
        // At a peak's centre sum is 0 and exp gives 1, so the peak counts with its full height.
        // Only the highest contribution is kept; peaks do not add up.
        highest = std::max(highest, in.peakHeights[p] * std::exp(-0.5 / kN * sum));
    }
    const double t = Oscillate(10.0 - highest);
    return t * t + Penalty(x, kN);
}

// The 24 formulas with none of an instance's transformations (no shift, rotation or f_opt).
double Plain(int function, const double* x)
{
    // The factor ten is built from the square root of 10, so its entries run from 1 to about 3.16;
    // step 5 squares them to get 1 to 10.
    static const Factors ellipsoid(1e6), ten(std::sqrt(10.0)), hundred(100.0),
        weierstrass(0.1), lunacek(10.0);
    double z[kN];
    // The in-place transformations work on this copy, because x points into the points that later
    // iterations read again.
    std::copy(x, x + kN, z);
    double sum = 0.0;
    switch (function) {
    case 1:
        for (int i = 0; i < kN; ++i)
            sum += x[i] * x[i];
        return sum;
    case 2:
    // Without rotations this pair has one and the same formula, as do 3 and 15 below.
    case 10:
        for (int i = 0; i < kN; ++i) {
            const double t = Oscillate(x[i]);
            sum += ellipsoid.f[i] * t * t;
        }
        return sum;
    case 3:
    case 15:
        // Neither transformation is linear, so the order matters: oscillate, then the asymmetry,
        // then the scaling.
        bbob::Oscillate(z, kN);
        Asymmetric(z, kN, 0.2);
        for (int i = 0; i < kN; ++i)
            z[i] *= ten.f[i];
        return Rastrigin(z);
    case 4:
        for (int i = 0; i < kN; ++i) {
            const double t = Oscillate(x[i]);
            // Positive values at even zero-based indices are stretched tenfold: t = 2 at i = 0
            // becomes 20, while t = -2 stays -2.
            z[i] = (t > 0 && i % 2 == 0 ? 10.0 : 1.0) * ten.f[i] * t;
        }
        return Rastrigin(z) + 100.0 * Penalty(x, kN);
    case 5:
        for (int i = 0; i < kN; ++i) {
            const double s = ten.f[i] * ten.f[i];
            // A coordinate at or beyond 5 contributes 0. At i = 9, where s is 10, x = 4
            // contributes 50 - 40 = 10.
            sum += 5.0 * s - s * std::min(x[i], 5.0);
        }
        return sum;
    case 6:
        // Positive coordinates weigh 10000 times more: 0.1 adds 100, -0.1 adds 0.01.
        for (int i = 0; i < kN; ++i)
            sum += (x[i] > 0 ? 1e4 : 1.0) * x[i] * x[i];
        return std::pow(Oscillate(sum), 0.9);
    case 7:
        for (int i = 0; i < kN; ++i) {
            const double y = ten.f[i] * x[i];
            // Rounds to whole numbers above 0.5 in magnitude and to tenths otherwise: 0.7 becomes
            // 1, 0.34 becomes 0.3.
            const double r = std::fabs(y) > 0.5 ? std::floor(y + 0.5) : std::floor(10 * y + 0.5) / 10;
            sum += hundred.f[i] * r * r;
        }
        // Rounding makes sum 0 on the whole plateau around the origin; the small term in x[0]
        // still tells points there apart.
        return 0.1 * std::max(std::fabs(x[0]) * 1e-4, sum) + Penalty(x, kN);
    case 8:
        return Rosenbrock(x, 1.0);
    case 9:
        return Rosenbrock(x, 0.5);
    case 11:
        for (int i = 0; i < kN; ++i) {
            const double t = Oscillate(x[i]);
            sum += (i == 0 ? 1e6 : 1.0) * t * t;
        }
        return sum;
    case 12:
        Asymmetric(z, kN, 0.5);
        for (int i = 0; i < kN; ++i)
            sum += (i == 0 ? 1.0 : 1e6) * z[i] * z[i];
        return sum;
    case 13:
        for (int i = 1; i < kN; ++i)
            sum += x[i] * x[i];
        return x[0] * x[0] + 100.0 * std::sqrt(sum);
    case 14:
        // The exponents grow from 2 for the first coordinate to 6 for the last.
        for (int i = 0; i < kN; ++i)
            sum += std::pow(std::fabs(x[i]), 2.0 + 4.0 * bbob::Position(i, kN));
        return std::sqrt(sum);
    case 16: {
        // The powers 0.5^k and 3^k are written out so that the inner loop calls no pow.
        constexpr double amplitudes[12] = {1, 0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625,
                                           0.0078125, 0.00390625, 0.001953125, 0.0009765625,
                                           0.00048828125};
        constexpr double frequencies[12] = {1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683, 59049,
                                            177147};
        for (int i = 0; i < kN; ++i) {
            const double t = weierstrass.f[i] * Oscillate(x[i]);
            for (int k = 0; k < 12; ++k)
                sum += amplitudes[k] * std::cos(kTwoPi * frequencies[k] * (t + 0.5));
        }
        // At t = 0 each cosine is taken at an odd multiple of pi and is -1, so the terms add up to
        // minus the sum of the amplitudes, -(2 - 2^-11). Changing the table of amplitudes means
        // changing this too.
        const double offset = -1.99951171875;  // the sum's terms at 0
        const double mean = sum / kN - offset;
        return 10.0 * mean * mean * mean + 10.0 / kN * Penalty(x, kN);
    }
    case 17:
        return Schaffers(x, 10.0);
    case 18:
        return Schaffers(x, 1000.0);
    case 19:
        // With every coordinate at 0.5, s is 0 and each of the 9 pairs adds -1, so the result is
        // 10 - 90 / 9 = 0.
        for (int i = 0; i + 1 < kN; ++i) {
            const double a = x[i] + 0.5, b = x[i + 1] + 0.5;
            const double s = 100.0 * (a * a - b) * (a * a - b) + (1.0 - a) * (1.0 - a);
            sum += s / 4000.0 - std::cos(s);
        }
        return 10.0 + 10.0 * sum / (kN - 1);
    case 20: {
        double penalty = 0.0;
        for (int i = 0; i < kN; ++i) {
            const double y = 100.0 * x[i];
            // Nonzero only where |x[i]| exceeds 5, so points inside [-5, 5] add nothing here.
            penalty += std::pow(std::max(std::fabs(y) - 500.0, 0.0), 2.0);
            sum += y * std::sin(std::sqrt(std::fabs(y)));
        }
        return 0.01 * (penalty + 418.9828872724339 - sum / kN);
    }
    case 21:
    case 22:
        return Gallagher(x, function);
    case 23: {
        double product = 1.0;
        for (int i = 0; i < kN; ++i) {
            double terms = 0.0;
            for (int j = 1; j <= 32; ++j) {
                const double p = std::pow(2.0, j);
                // The distance of p * x[i] to the nearest integer, at most 0.5, divided by p. For
                // x = 0.25, j = 1 gives 0.5 / 2 = 0.25 and the later terms are 0.
                terms += std::fabs(p * x[i] - std::floor(p * x[i] + 0.5)) / p;
            }
            product *= 1.0 + (i + 1) * terms;
        }
        return 10.0 / (kN * kN) * (std::pow(product, 10.0 / std::pow(kN, 1.2)) - 1.0) +
               Penalty(x, kN);
    }
    case 24: {
        // For N = 10, s is about 0.637 and mu1 about -2.87. The first basin, centred on h = 2.5,
        // reaches 0 at x = 1.25, where all ten cosines are also 1.
        const double s = 1.0 - 0.5 / (std::sqrt(kN + 20.0) - 4.1);
        const double mu1 = -std::sqrt((2.5 * 2.5 - 1.0) / s);
        double near = 0.0, far = 0.0, cosines = 0.0;
        for (int i = 0; i < kN; ++i) {
            const double h = 2.0 * x[i];
            near += (h - 2.5) * (h - 2.5);
            far += (h - mu1) * (h - mu1);
            cosines += std::cos(kTwoPi * lunacek.f[i] * (h - 2.5));
        }
        return std::min(near, kN + s * far) + 10.0 * (kN - cosines) + 1e4 * Penalty(x, kN);
    }
    default:
        return 0.0;
    }
}

void BbobEvaluations(benchmark::State& state, int function)
{
    FunctionSettings settings;
    settings.name = "bbob-f" + std::to_string(function);
    // Built before the timed loop, so only Value is measured. The lambda may hold it by reference
    // because Evaluations finishes before this function returns.
    const auto objective = MakeRunObjective(settings, kN);
    Evaluations(state, [&](const double* x) { return objective->Value(x); });
}

void PlainEvaluations(benchmark::State& state, int function)
{
    Evaluations(state, [function](const double* x) { return Plain(function, x); });
}

}  // namespace

void RegisterBbobCases()
{
    // Function numbers start at 1, and each registers its two cases next to each other, so their
    // rows can be compared directly.
    for (int f = 1; f <= bbob::kFunctions; ++f) {
        Repeated(benchmark::RegisterBenchmark(BbobEvaluationCase(f, false).c_str(),
                                              BbobEvaluations, f));
        Repeated(benchmark::RegisterBenchmark(BbobEvaluationCase(f, true).c_str(),
                                              PlainEvaluations, f));
    }
}

}  // namespace sodrava::bench
