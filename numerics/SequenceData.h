#pragma once
#include <filesystem>

namespace sodrava {

// LP-tau direction numbers and the window of the uniform generator, both read from "nrfile.txt".
struct SequenceData {
    double DirectionNumbers[21][21] = {};  // [bit row][dimension]; row 20 and column 20 stay 0
    double GeneratorState[15] = {};        // s0 (oldest) .. s14 (newest)
};

// The one process-wide instance (all zeros until the first load).
extern SequenceData sequenceData;

// "nrfile.txt" in the folder of the running executable.
std::filesystem::path SequenceFilePath();

// Reads the 400 direction numbers and 15 seeds into sequenceData, each stored as it is read;
// throws IoError: 2 "File not found", 5 "File access denied", 100 "Disk read error",
// 106 "Invalid numeric input".
void LoadSequenceData();
void LoadSequenceData(const std::filesystem::path& file);

// One step of the additive lagged Fibonacci generator; a double in [0, 1].
double UniformRandom();

// point[k] = (upper[k] - lower[k]) * u + lower[k] for k = 0..n-1, one draw each, coordinate 0 first.
void RandomPointInBox(double* point, const double* lower, const double* upper, int n);

}  // namespace sodrava
