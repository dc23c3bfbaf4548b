/*
 * Derives a 32-bit seed from one uniform draw taken right after the sequence data is loaded; a
 * draw of 0.5 gives 2147483648.
 */
#include "methods/LibrarySeed.h"

#include <cstdint>

#include "numerics/RunNumber.h"
#include "numerics/SequenceData.h"

namespace sodrava {

unsigned long LibrarySeed(RunContext& context)
{
    LoadRunSequenceData(context.sequence, context.nrfile, RunNumberOf(context));
    // A draw of exactly 1 wraps to 0.
    const auto bits = static_cast<std::uint64_t>(UniformRandom(context.sequence) * 4294967296.0);
    return static_cast<unsigned long>(bits & 0xffffffffu);
}

}  // namespace sodrava
