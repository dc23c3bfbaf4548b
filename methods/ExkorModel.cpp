/*
 * Holds the formulas that choose the line search's next point and feed its stopping test, treating
 * the function between neighbouring points as a random path. EstimateScale and AspirationLevel
 * supply the basis for the scale and level with which IntervalCandidate rates an interval.
 */
#include "methods/ExkorModel.h"

#include <cmath>

#include "methods/NormalCdf.h"
#include "numerics/Extended.h"

namespace sodrava {

// Needs n of at least 2 and distinct abscissas. X = 0, 1, 2 with Y = 1, 3, 5 gives sqrt(8 / 2) =
// 2.
double EstimateScale(const double* X, const double* Y, int n)
{
    double sum = 0.0;
    for (int t = 1; t < n; ++t) {
        const ext rise = static_cast<ext>(Y[t]) - Y[t - 1];
        sum = static_cast<double>(sum + rise * rise / (static_cast<ext>(X[t]) - X[t - 1]));
    }
    return static_cast<double>(std::sqrt(sum / static_cast<ext>(n - 1)));
}

// With c below both end values the point lies inside the interval, pulled towards the lower end:
// for x from 0 to 4, y 3 and 1, c = 0 and s = 1 it is 3, with a mean of 1.5 and an sd of about
// 0.87 there.
IntervalChoice IntervalCandidate(double xl, double xr, double yl, double yr, double s, double c)
{
    const double width = static_cast<double>(static_cast<ext>(xr) - xl);
    const double xhat = static_cast<double>(
        (static_cast<ext>(xl) + xr +
         (static_cast<ext>(yl) - yr) * width / (static_cast<ext>(yl) + yr - 2.0L * c)) /
        2.0L);
    const double a = static_cast<double>(static_cast<ext>(xr) - xhat);
    const double b = static_cast<double>(static_cast<ext>(xhat) - xl);
    const double mean =
        static_cast<double>((static_cast<ext>(yl) * a + static_cast<ext>(yr) * b) / width);
    const double sd = static_cast<double>(s * std::sqrt(static_cast<ext>(a) * b / width));
    const double p = NormalCdf(static_cast<double>((static_cast<ext>(c) - mean) / sd));
    // Negated so that the smallest mark is the most promising interval and a positive mark is free
    // to mean closed.
    return {xhat, -p};
}

// Two ends 0.05 above the record with epsF = 0.01 give u = -2.88 and a factor of about 0.944. With
// no open interval the result is 1.
double NoBetterProbability(const double* values, const double* marks, int m, double best,
                           double epsF, double expFloor)
{
    double P = 1.0;
    for (int j = m + 2; j >= 4; --j) {
        if (marks[j] < 0.0) {
            const double u =
                static_cast<double>(-800.0L * (static_cast<ext>(values[j + 1]) - best + epsF) *
                                    (static_cast<ext>(values[j]) - best + epsF));
            if (u > expFloor)
                P = static_cast<double>(P * (1.0L - std::exp(static_cast<ext>(u))));
        }
    }
    return P;
}

double AspirationLevel(double fBest, double fMax)
{
    return static_cast<double>(static_cast<ext>(fBest) - (static_cast<ext>(fMax) - fBest) / 2.0L);
}

double ExtendBeyond(double p, double q) { return static_cast<double>((3.0L * p - q) / 2.0L); }

}  // namespace sodrava
