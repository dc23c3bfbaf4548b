#pragma once

namespace sodrava {

// The Wiener-process model of the Exkor line search: pure functions. Every named intermediate is
// rounded to a double, the rest of each formula stays in extended precision.

// sqrt(sum over t = 1..n-1 of (Y[t]-Y[t-1])^2 / (X[t]-X[t-1]), divided by n-1); X ascending.
double EstimateScale(const double* X, const double* Y, int n);

// The point of [xl, xr] most likely to lie below the level c, and minus that probability.
struct IntervalChoice {
    double candidate = 0.0;
    double mark = 0.0;
};
IntervalChoice IntervalCandidate(double xl, double xr, double yl, double yr, double s, double c);

// Probability that no point of the line is below best - epsF, over the open intervals m+2 down to 4
// (interval j lies between values[j] and values[j+1]); exponents not above expFloor are skipped.
double NoBetterProbability(const double* values, const double* marks, int m, double best,
                           double epsF, double expFloor);

// The record minus half the distance from the record up to the largest value.
double AspirationLevel(double fBest, double fMax);

// Half a step beyond p, away from q: (3p - q) / 2.
double ExtendBeyond(double p, double q);

}  // namespace sodrava
