#pragma once
#include <vector>

namespace sodrava {

// The main window's fields: N and LT of the latest run, and the state Bayes keeps between steps.
struct MainFields {
    std::vector<double> CurrentPoint;    // Bayes current trial point; its best point after a run
    std::vector<double> CandidateBlock;  // 2N doubles: ReserveCandidate, then NewCandidate
    double* ReserveCandidate = nullptr;
    double* NewCandidate = nullptr;
    int N = 0;
    double CurrentValue = 0.0;
    int LT = 0;
    double CriterionScale = 0.0;  // nothing assigns it
};

}  // namespace sodrava
