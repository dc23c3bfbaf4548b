#pragma once
#include <array>
#include <vector>

#include "methods/ExkorLimits.h"

namespace sodrava {

// The state of one Exkor run beside its trace, which holds its trials (points N + 1 reals each).
struct TExkoras {
    int IT = 0;
    ExkorLimits limits;
    std::vector<double> WorkPoint;  // the line searches' point; between them the record's point
    int N = 0;
    double BestValue = 0.0;
    int LT = 0;
};

// The line searches' work arrays, allocated once per run and reused by every line search. With m
// points held they sit in slots 3..m+2; slots 0..2 and m+3..m+5 are guards; interval j is
// [TrialX[j], TrialX[j+1]].
struct ExkorWorkArrays {
    std::array<double, 106> TrialX{};
    std::array<double, 106> TrialY{};
    std::array<double, 106> IntervalCand{};
    std::array<double, 107> IntervalMark{};  // <= 0: open, minus its probability; 1.0: closed
};

}  // namespace sodrava
