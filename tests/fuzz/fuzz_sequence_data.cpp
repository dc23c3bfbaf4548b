// The sequence-data loader on an arbitrary "nrfile.txt", then the generators that read what it
// loaded: a bad file is "Invalid numeric input" and nothing else, and no content upsets them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numerics/Errors.h"
#include "numerics/LpTau.h"
#include "numerics/SequenceData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using sodrava::fuzz::Broken;

constexpr int kInvalidNumber = 106;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto file = sodrava::fuzz::WriteScratchFile("nrfile.txt", bytes);
    sodrava::SequenceData loaded;
    try {
        sodrava::LoadSequenceData(loaded, file);
    } catch (const sodrava::IoError& error) {
        if (error.Code() != kInvalidNumber || std::string_view(error.what()) != "Invalid numeric input")
            Broken("a regular file failed with another error than invalid numeric input");
        return 0;
    }

    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c) {
            if (!std::isfinite(loaded.Direction(r, c)))
                Broken("a loaded direction number is not finite");
            if ((r == 20 || c == 20) && loaded.Direction(r, c) != 0)
                Broken("row 20 or column 20 of the table was written");
        }
    for (const double seed : loaded.GeneratorState)
        if (!std::isfinite(seed))
            Broken("a loaded seed is not finite");

    // Whatever the numbers, the generators draw without a fault; only the values may be odd.
    sodrava::ClearFloatErrors();
    double point[21];
    const double lower[21] = {};
    double upper[21];
    for (double& u : upper)
        u = 1.0;
    for (int i = 0; i < 4; ++i)
        sodrava::RandomPointInBox(loaded, point, lower, upper, 21);
    for (const int i : {0, 1, 2, 5, 1000, 14999, 1048574, 2097150})
        sodrava::LpTauPointInBox(loaded, point, lower, upper, 21, i);
    sodrava::ClearFloatErrors();
    return 0;
}
