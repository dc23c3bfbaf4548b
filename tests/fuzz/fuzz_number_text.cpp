// The integer and real parsers and the readout format on arbitrary text, each checked against
// the syntax it is meant to take and against the other half of its round trip.
//
// Input: a first byte choosing the decimal separator (odd: comma), then the text.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "params/NumberText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using sodrava::fuzz::Broken;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// The integer key syntax, worked out digit by digit in 64 bits.
std::optional<int> ExpectedInteger(std::string_view text)
{
    constexpr std::int64_t kLimit = std::int64_t{1} << 32;
    std::int64_t value = 0;
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        if (text.empty())
            return std::nullopt;
        for (const char c : text) {
            if (!IsHexDigit(c))
                return std::nullopt;
            value = std::min(value * 16 + HexValue(c), kLimit);
        }
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(value);
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = std::min(value * 10 + (c - '0'), kLimit);
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

// The real syntax without the conversion: blanks, sign, digits with at most one separator (the
// locale's or a period) and at least one digit or the separator, an exponent with digits, blanks.
bool MatchesRealSyntax(std::string_view text, char separator)
{
    std::size_t p = 0;
    const auto digits = [&] {
        const std::size_t begin = p;
        while (p < text.size() && IsDigit(text[p]))
            ++p;
        return p - begin;
    };
    while (p < text.size() && text[p] == ' ')
        ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    std::size_t mantissa = digits();
    bool hasSeparator = false;
    // A period reads as the separator too, so a file moves between locales.
    if (p < text.size() && (text[p] == separator || text[p] == '.')) {
        ++p;
        hasSeparator = true;
        mantissa += digits();
    }
    if (mantissa == 0 && !hasSeparator)
        return false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        if (p < text.size() && (text[p] == '+' || text[p] == '-'))
            ++p;
        if (digits() == 0)
            return false;
    }
    while (p < text.size() && text[p] == ' ')
        ++p;
    return p == text.size();
}

void CheckInteger(std::string_view text)
{
    const auto parsed = sodrava::ParseInteger(text);
    if (parsed != ExpectedInteger(text))
        Broken("ParseInteger differs from the integer key syntax");
    if (parsed) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, *parsed).ptr;
        if (sodrava::ParseInteger(std::string_view(digits, std::size_t(end - digits))) != parsed)
            Broken("an integer does not read back from its decimal text");
    }
}

void CheckReal(std::string_view text, char separator)
{
    const auto parsed = sodrava::ParseReal(text, separator);
    const bool syntax = MatchesRealSyntax(text, separator);
    if (parsed && !syntax)
        Broken("ParseReal took a text outside the real syntax");
    if (!parsed && syntax) {
        // The one refusal within the syntax: a value beyond the largest double.
        double ignored = 0;
        std::string plain(text);
        for (char& c : plain)
            if (c == separator)
                c = '.';
        const auto first = plain.find_first_not_of(" +");
        const auto last = plain.find_last_not_of(' ');
        const std::string_view core(plain.data() + first, last - first + 1);
        const bool tooLarge = std::from_chars(core.data(), core.data() + core.size(), ignored)
                                  .ec == std::errc::result_out_of_range;
        if (!tooLarge)
            Broken("ParseReal refused a text of the real syntax");
    }
    if (parsed && !std::isfinite(*parsed))
        Broken("ParseReal gave a value that is not finite");
}

// Readout text: at most 15 significant digits, the separator asked for, and it reads back within
// the rounding of those 15 digits.
void CheckFormat(double value, char separator)
{
    const std::string text = sodrava::FormatNumber(value, separator);
    if (!std::isfinite(value)) {
        if (sodrava::ParseReal(text, separator))
            Broken("the text of a non-finite value reads as a number");
        return;
    }
    const char other = separator == ',' ? '.' : ',';
    if (text.find(other) != std::string::npos)
        Broken("the readout holds the wrong separator");
    int significant = 0;
    bool leading = true;
    for (const char c : text.substr(0, text.find('E'))) {
        if (IsDigit(c) && !(leading && c == '0')) {
            leading = false;
            ++significant;
        }
    }
    if (significant > 15)
        Broken("the readout has more than 15 significant digits");
    // Rounded to 15 digits, the largest doubles read as a value beyond the largest double.
    if (std::fabs(value) > 1.79769313486231e308)
        return;
    const auto back = sodrava::ParseReal(text, separator);
    if (!back)
        Broken("a readout does not read back");
    const double tolerance = std::fabs(value) * 5.2e-15;
    if (!(std::fabs(*back - value) <= tolerance) && !(value == 0 && *back == 0))
        // Values near the bottom of the range lose digits to subnormal rounding.
        if (std::fabs(value) > 1e-290)
            Broken("a readout reads back to another value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckInteger(text);
    CheckReal(text, separator);
    if (text.size() >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, text.data(), sizeof value);
        CheckFormat(value, separator);
    }
    if (const auto parsed = sodrava::ParseReal(text, separator))
        CheckFormat(*parsed, separator);
    return 0;
}
