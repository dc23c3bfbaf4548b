/*
 * Makes a run's generator window depend only on the file's seeds and the run number, so the run
 * can be repeated.
 */
#include "numerics/RunNumber.h"

#include <bit>


namespace sodrava {

std::uint64_t SplitMix64(std::uint64_t x)
{
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void DeriveGeneratorState(double (&state)[15], int run)
{
    if (run == 0)
        return;
    for (int k = 0; k < 15; ++k) {
        // Sixteen keys per run for 15 seeds keep runs apart: run 1 takes 16..30, run 2 takes
        // 32..46.
        const std::uint64_t key = static_cast<std::uint64_t>(run) * 16 + static_cast<std::uint64_t>(k);
        const std::uint64_t h = SplitMix64(std::bit_cast<std::uint64_t>(state[k]) ^ SplitMix64(key));
        // 53 bits fit a double exactly, so the result stays below 1.
        state[k] = static_cast<double>(h >> 11) * 0x1p-53;
    }
}

void LoadRunSequenceData(SequenceData& data, const std::filesystem::path& file, int run)
{
    // Loading overwrites the seeds, so it must come first.
    LoadSequenceData(data, file);
    DeriveGeneratorState(data.GeneratorState, run);
}

}  // namespace sodrava
