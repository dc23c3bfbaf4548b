#pragma once
#include "numerics/SequenceData.h"

namespace sodrava::test {

// base raised to a whole exponent by repeated multiplication or division (stored as doubles), as
// the literal algorithm takes its powers of two.
double IntegerPower(double base, double exponent);

// The digit count of the floating-point LP-tau algorithm: Int(ln(i + 1) / 0.693147 + 1).
int LiteralDigitCount(int i);

// Point i of the LP-tau sequence by the digit-by-digit floating-point algorithm, from the
// direction numbers of data; i + 1 at most 1048572 (rows 0 .. m must exist).
void LiteralLpTauPoint(const SequenceData& data, double* x, int n, int i);

}  // namespace sodrava::test
