/*
 * Small numeric routines over raw arrays, from copying and distances to ranking variables by
 * influence. Influence adds up squared difference quotients over pairs of trial points, and the
 * ranking then picks the largest one again and again. Intermediate arithmetic runs in long double
 * and is rounded to double at each store, so reordering the operations can change the last bits.
 */
#include "numerics/VectorHelpers.h"

#include <cmath>

#include "language/Tr.h"
#include "numerics/Extended.h"
#include "numerics/Messages.h"

namespace sodrava {

double r1mach(int which, MessagePresenter* messages)
{
    switch (which) {
    case 1:
        return 0.0;
    case 2:
        return kLargeValue;
    case 3:
    case 4:
        return 1E-8;
    default:
        ShowMessage(messages, {"r1mach", Tr("KLAIDA"), MessageButtons::YesNoCancel, MessageIcon::None});
        return 0.0;
    }
}

double VectorDistance(const double* a, const double* b, int n)
{
    double sum = 0.0;
    for (int k = n - 1; k >= 0; --k) {
        const double d = static_cast<double>(static_cast<long double>(a[k]) - b[k]);
        sum = static_cast<double>(static_cast<long double>(d) * d + sum);
    }
    return static_cast<double>(std::sqrt(static_cast<long double>(sum)));
}

void CopyVector(double* destination, const double* source, int n)
{
    for (int k = n - 1; k >= 0; --k)
        destination[k] = source[k];
}

void FillVector(double* a, int n, double value)
{
    for (int k = n; k >= 1; --k)
        a[k] = value;
}

void IndexOfMin(const double* a, int n, int& k)
{
    k = n - 1;
    double best = a[n - 1];
    for (int p = n - 1; p >= 1; --p) {
        if (a[p] < best) {
            best = a[p];
            k = p;
        }
    }
}

void IndexOfMax(const double* a, int n, int& k)
{
    k = n - 1;
    double best = a[n - 1];
    for (int p = n - 1; p >= 0; --p) {
        if (a[p] > best) {
            best = a[p];
            k = p;
        }
    }
}

void VariableInfluence(const double* const* points, const double* values, double* influence, int M,
                       int n)
{
    // Every ordered pair counts in the denominator, skipped pairs included.
    const double denominator = static_cast<double>(static_cast<long long>(M) * (M - 1));
    for (int v = 0; v < n; ++v) {
        double S = 0.0;
        for (int j = 0; j <= M - 2; ++j) {
            for (int l = j + 1; l <= M - 1; ++l) {
                const double d = VectorDistance(points[j], points[l], n);
                // Points at most 1E-8 apart are skipped, which also keeps the division by d away
                // from zero.
                if (d <= r1mach(3))
                    continue;
                // Values 5 and 1, coordinates 3 and 1 and d = 2 give 4 * 2 / 2 = 4, so S grows by
                // 16.
                const double q = static_cast<double>(
                    (static_cast<long double>(values[j]) - values[l]) *
                    (static_cast<long double>(points[j][v]) - points[l][v]) / d);
                S = static_cast<double>(static_cast<long double>(q) * q + S);
            }
        }
        influence[v] = static_cast<double>(static_cast<long double>(S) / denominator);
    }
}

void RankVariables(double* influence, int* rank, int n)
{
    for (int r = 0; r < n; ++r) {
        int k = 0;
        IndexOfMax(influence, n, k);
        rank[r] = k;
        // Influences are sums of squares, so -1.0 takes a variable out of the later passes: {2, 5,
        // 5} gives ranks 2, 1, 0.
        influence[k] = -1.0;
    }
}

}  // namespace sodrava
