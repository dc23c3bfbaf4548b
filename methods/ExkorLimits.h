#pragma once

namespace sodrava {

// The thresholds of the Exkor line search, all derived from r1mach(2).
struct ExkorLimits {
    double HugeRoot = 0.0;     // a trial value of larger magnitude ends the run
    double LogHuge = 0.0;      // ln r1mach(2)
    int DecadeCount = 0;       // K = trunc(ln r1mach(2)) + 1
    double ExpFloor = 0.0;     // -2K: smaller exponents are skipped by the stopping probability
    double DecadeThird = 0.0;  // K / 3
    double WidthMax = 0.0;     // largest admissible range of a coordinate
    double ScaleMax = 0.0;     // admissible model scale after the grid: [ScaleMin, ScaleMax]
    double ScaleMin = 0.0;
    double WidthMin = 0.0;  // smallest admissible range
    double Tiny = 0.0;      // zero threshold of the parabolic refinement
};

ExkorLimits InitExkorLimits();

}  // namespace sodrava
