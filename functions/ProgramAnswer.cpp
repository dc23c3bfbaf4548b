#include "functions/ProgramAnswer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "numerics/TextTrim.h"

namespace sodrava {

namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

// Whether a number whose value no long double holds has a negative exponent.
bool HasNegativeExponent(std::string_view number)
{
    const auto e = number.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
}

}  // namespace

ProgramAnswer ParseProgramAnswer(std::string_view line)
{
    std::string_view number = Trimmed(line, kBlanks);
    // from_chars takes no plus sign; a second sign after it stays an error.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+')
        number.remove_prefix(1);
    if (number.empty())
        return {0.0, AnswerFault::NotANumber};

    const char* const first = number.data();
    const char* const last = first + number.size();
    double value = 0.0;
    auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond a double: a long double tells an overflow from an underflow.
        long double wide = 0.0L;
        result = std::from_chars(first, last, wide);
        if (result.ec == std::errc::result_out_of_range) {
            result.ec = {};
            wide = HasNegativeExponent(number) ? 0.0L : std::numeric_limits<long double>::infinity();
            if (number[0] == '-')
                wide = -wide;
        }
        value = std::fabs(wide) > std::numeric_limits<double>::max()
                    ? std::numeric_limits<double>::infinity()
                    : static_cast<double>(wide);
    }
    if (result.ec != std::errc{} || result.ptr != last)
        return {0.0, AnswerFault::NotANumber};
    if (!std::isfinite(value))
        return {value, AnswerFault::NotFinite};
    return {value, AnswerFault::None};
}

}  // namespace sodrava
