#include "numerics/Task.h"

#include <cmath>

#include "numerics/Extended.h"

namespace sodrava {

namespace {

// The x87 sine and cosine refuse arguments of 2^63 and beyond; the value there is 0.
constexpr long double kHugeArgument = 0x1p63L;

double TenCosineOfSum(const double* x)
{
    const long double s = (static_cast<long double>(x[0]) + x[1]) + x[2];
    const long double c = std::fabs(s) >= kHugeArgument ? 0.0L : std::cos(s);
    return static_cast<double>(10.0L * c);
}

double TenSineOfProduct(const double* x)
{
    const long double p = (static_cast<long double>(x[0]) * x[1]) * x[2];
    const long double c = std::fabs(p) >= kHugeArgument ? 0.0L : std::sin(p);
    return static_cast<double>(10.0L * c);
}

}  // namespace

double LpminObjective(const double* x) { return TenCosineOfSum(x); }
double ExkorObjective(const double* x) { return TenCosineOfSum(x); }
double Mig1Objective(const double* x) { return TenSineOfProduct(x); }
// Only Bayes runs call it, so the menu mark is always set here.
double BayesObjective(const double* x) { return TenSineOfProduct(x); }

}  // namespace sodrava
