#pragma once
#include <vector>

#include "functions/bbob/Generator.h"

namespace sodrava::bbob {

inline constexpr int kFunctions = 24;
inline constexpr int kMinDimension = 2;
inline constexpr int kMaxDimension = 40;
inline constexpr int kMaxInstance = 10000;

// Everything one instance of one function needs, drawn once: what a trial only reads. Which
// fields a function uses is its own business (Functions.cpp); the rest stay empty.
struct Instance {
    int function = 0;
    int number = 0;
    int n = 0;
    double fOpt = 0.0;
    std::vector<double> xOpt;     // a minimiser in the search space
    std::vector<double> shift;    // subtracted from the point before anything else
    Matrix first;                 // the linear maps, in the order a trial applies them
    Matrix second;
    std::vector<double> weights;  // per coordinate factors (conditioning, exponents)
    std::vector<double> signs;    // +1 or -1 per coordinate
    double scale = 1.0;
    double penaltyFactor = 0.0;
    // The Gallagher peaks: height of each, its place (peak by peak) and its scales.
    int peaks = 0;
    std::vector<double> peakHeights;
    std::vector<double> peakPlaces;
    std::vector<double> peakScales;
    // Weierstrass: the terms' amplitudes and frequencies, and the sum's value at 0.
    std::vector<double> amplitudes;
    std::vector<double> frequencies;
    double offset = 0.0;
};

// Instance `number` (1 .. kMaxInstance) of function 1 .. kFunctions in n variables
// (kMinDimension .. kMaxDimension); the caller checks the ranges.
Instance BuildInstance(int function, int number, int n);

}  // namespace sodrava::bbob
