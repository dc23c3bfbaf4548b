// An external program's answer line on arbitrary bytes: a number only when the text is one, a
// finite value only when it is called one, and every double's shortest text read back exactly.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "functions/ProgramAnswer.h"
#include "numerics/ShortestText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using sodrava::AnswerFault;
using sodrava::fuzz::Broken;

// Each check holds one way only: a parser that called every line NotANumber would pass here, and
// it is CheckRoundTrip that demands numbers be accepted.
void CheckLine(std::string_view line)
{
    const sodrava::ProgramAnswer answer = sodrava::ParseProgramAnswer(line);
    if (answer.fault == AnswerFault::None && !std::isfinite(answer.value))
        Broken("a value that is not finite passed as an answer");
    if (answer.fault == AnswerFault::NotFinite && std::isfinite(answer.value))
        Broken("a finite value refused as not finite");
    // A necessary condition, not the whole syntax: the letters admit inf and nan in either case,
    // so a lone "i" taken as a number would go unnoticed here.
    if (answer.fault != AnswerFault::NotANumber &&
        line.find_first_of("0123456789iInN") == std::string_view::npos)
        Broken("a number without a digit, inf or nan");
}

void CheckRoundTrip(double value)
{
    const std::string text = sodrava::ShortestText(value);
    // The blank in front and the carriage return behind must not change the answer.
    const sodrava::ProgramAnswer answer = sodrava::ParseProgramAnswer(" " + text + "\r");
    if (std::isfinite(value)) {
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        if (answer.fault != AnswerFault::None ||
            std::bit_cast<std::uint64_t>(answer.value) != std::bit_cast<std::uint64_t>(value))
            Broken("the shortest text of a double does not read back to it");
    } else if (answer.fault != AnswerFault::NotFinite) {
        Broken("an infinity or a NaN not refused as not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckLine(text);
    // The first eight bytes serve again as a raw double, so subnormals, infinities and NaNs all
    // turn up; memcpy avoids an unaligned read.
    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        CheckRoundTrip(value);
    }
    return 0;
}
