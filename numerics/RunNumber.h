#pragma once
#include <cstdint>
#include <filesystem>

#include "numerics/SequenceData.h"

namespace sodrava {

// SplitMix64's output function of x + 0x9E3779B97F4A7C15.
std::uint64_t SplitMix64(std::uint64_t x);

// The generator window of independent run r >= 1: seed k (0..14) becomes
// u = (SplitMix64(bits(seed k) XOR SplitMix64(r * 16 + k)) >> 11) / 2^53, a double in [0, 1).
// Run 0 keeps the file's seeds.
void DeriveGeneratorState(double (&state)[15], int run);

// LoadSequenceData, then the generator window of the run.
void LoadRunSequenceData(SequenceData& data, const std::filesystem::path& file, int run);

}  // namespace sodrava
