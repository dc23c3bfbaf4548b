#pragma once

namespace sodrava {

// r1mach(2): where Mig1, LPmin, Bayes and the value plot start their smallest value.
inline constexpr double kLargeValue = 1.796E16;

class MessagePresenter;

// Machine constants: 1 -> 0.0, 2 -> 1.796E16, 3 and 4 -> 1E-8; any other case shows the
// "r1mach" box (caption "KLAIDA", Yes/No/Cancel) through messages and returns 0.0.
double r1mach(int which, MessagePresenter* messages = nullptr);

double VectorDistance(const double* a, const double* b, int n);
void CopyVector(double* destination, const double* source, int n);
// Writes a[1] .. a[n]; a[0] is left alone.
void FillVector(double* a, int n, double value);
// Smallest of a[1] .. a[n-1] (position 0 only when n = 1); the highest position among equals.
void IndexOfMin(const double* a, int n, int& k);
// Largest of a[0] .. a[n-1]; the highest position among equals.
void IndexOfMax(const double* a, int n, int& k);

// points[j] is the j-th trial point (n doubles), values[j] its value; M trials, M >= 2.
void VariableInfluence(const double* const* points, const double* values, double* influence, int M,
                       int n);
// rank[0..n-1]: variables by decreasing influence; every influence becomes -1.0.
void RankVariables(double* influence, int* rank, int n);

}  // namespace sodrava
