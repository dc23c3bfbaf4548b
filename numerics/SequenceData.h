#pragma once
#include <cstdint>
#include <filesystem>

namespace sodrava {

// LP-tau direction numbers and the window of the uniform generator, both read from "nrfile.txt".
// Each run owns its own, so runs on several threads never share one.
class SequenceData {
public:
    static constexpr int kDirectionRows = 21;  // [bit row][dimension]; row 20 and column 20 stay 0

    double Direction(int row, int dimension) const { return directions_[row][dimension]; }
    void SetDirection(int row, int dimension, double value);
    // Differs between any two direction tables that may differ, of this object or any other; 0
    // is the zero table of a new object. What LpTauPoint keeps converted is checked against it.
    std::uint64_t Generation() const { return generation_; }

    double GeneratorState[15] = {};  // s0 (oldest) .. s14 (newest)

private:
    friend void LoadSequenceData(SequenceData& data, const std::filesystem::path& file);
    void NewGeneration();

    double directions_[kDirectionRows][kDirectionRows] = {};
    std::uint64_t generation_ = 0;
};

// "nrfile.txt" in the folder of the running executable.
std::filesystem::path SequenceFilePath();

// Reads the 400 direction numbers and 15 seeds into data, each stored as it is read; throws
// IoError: 2 "File not found", 5 "File access denied", 100 "Disk read error",
// 106 "Invalid numeric input".
void LoadSequenceData(SequenceData& data, const std::filesystem::path& file);

// One step of the additive lagged Fibonacci generator; a double in [0, 1].
double UniformRandom(SequenceData& data);

// point[k] = (upper[k] - lower[k]) * u + lower[k] for k = 0..n-1, one draw each, coordinate 0 first.
void RandomPointInBox(SequenceData& data, double* point, const double* lower, const double* upper,
                      int n);

}  // namespace sodrava
