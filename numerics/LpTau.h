#pragma once
#include "numerics/SequenceData.h"

namespace sodrava {

// The dimensions the LP-tau table holds.
inline constexpr int kLpTauMaxDimension = 21;

// Point i of the LP-tau sequence (Sobol's point i + 1) in the unit cube: x[0..n-1], n from 1 to
// kLpTauMaxDimension.
void LpTauPoint(const SequenceData& data, double* x, int n, int i);

// As LpTauPoint, then coordinate k mapped into [lower[k], upper[k]] for k = n-1 down to 0. With a
// shift, coordinate k is (u + shift[k]) mod 1 before it is mapped (a randomised LP-tau sequence).
void LpTauPointInBox(const SequenceData& data, double* x, const double* lower, const double* upper,
                     int n, int i, const double* shift = nullptr);

}  // namespace sodrava
