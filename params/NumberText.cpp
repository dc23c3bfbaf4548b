/*
 * Writes doubles as text with a chosen decimal separator, and reads integers and reals back from
 * text. The conversions rest on std::to_chars and std::from_chars, which ignore the locale, so the
 * separator, signs, prefixes and notation are handled around them. The parsers accept a text only
 * when all of it is used up, and return nothing otherwise. ParseReal splits the text into digit
 * runs, rebuilds it in one plain form to convert, and uses the runs again when the result is out
 * of range.
 */
#include "params/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace sodrava {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Moves the caller's pos past the run of digits; with no digit there, pos stays and the view is
// empty.
std::string_view Digits(std::string_view text, std::size_t& pos)
{
    const std::size_t begin = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    return text.substr(begin, pos - begin);
}

std::optional<std::uint32_t> ParseMagnitude(std::string_view digits, int base)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The end check refuses trailing characters such as the "a" in "12a". A sign is refused as
    // well, since from_chars takes none for an unsigned type, so "+-5" fails after its first sign
    // is removed.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

void AppendInteger(std::string& text, long long value)
{
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The decimal power of the leading non-zero digit of mantissa times ten to the exponent, with
// the exponent saturated: all a conversion that fell out of range needs to tell overflow from
// underflow.
long long LeadingPower(std::string_view whole, std::string_view fraction, bool negativeExponent,
                       std::string_view exponentDigits)
{
    long long exponent = 0;
    for (const char c : exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        // Stopping here keeps an exponent of any length from overflowing; its size is already far
        // beyond the range of a double.
        if (exponent > 1'000'000'000)
            break;
    }
    if (negativeExponent)
        exponent = -exponent;
    const auto firstWhole = whole.find_first_not_of('0');
    // The count of digits after the first non-zero one is the power: "0012" gives 4 - 2 - 1 = 1,
    // as 12 is 1.2E1.
    if (firstWhole != std::string_view::npos)
        return exponent + static_cast<long long>(whole.size() - firstWhole) - 1;
    const auto firstFraction = fraction.find_first_not_of('0');
    // Reached when the whole part has no non-zero digit: a fraction "005" gives -2 - 1 = -3, as
    // 0.005 is 5E-3.
    return exponent - static_cast<long long>(firstFraction) - 1;
}

}  // namespace

std::string FormatNumber(double value, char decimalSeparator, int significantDigits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal to zero, so it loses its sign here.
    if (value == 0)
        return "0";

    // "-d.dddddddddddddde+XX": correctly rounded to 15 digits, so a carry such as 9.99...E14
    // becoming 1E15 already shows in the exponent that picks the notation.
    char buffer[32];
    const char* const end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific, significantDigits - 1)
                                .ptr;
    std::string_view text(buffer, std::size_t(end - buffer));
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    std::string digits(1, text[0]);
    digits.append(text.substr(2, e - 2));
    // The value is not zero, so the first digit is not '0' and at least one digit stays.
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = 0;
    // The exponent's sign is skipped and applied by hand below, because from_chars does not take a
    // plus sign.
    const std::string_view exponentText = text.substr(e + 2);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (text[e + 1] == '-')
        exponent = -exponent;

    std::string result = negative ? "-" : "";
    // Plain notation covers 0.00001 up to, but not including, ten to the power of
    // significantDigits. With exponent -5 and digits "1", four zeros go between the separator and
    // the digit.
    if (exponent >= -5 && exponent < significantDigits) {
        if (exponent < 0) {
            result += '0';
            result += decimalSeparator;
            result.append(std::size_t(-exponent - 1), '0');
            result += digits;
        } else {
            const std::size_t whole = std::size_t(exponent) + 1;
            // For 2500 the digits are "25" and the exponent 3, so whole is 4 and two zeros are put
            // back. For 12.5 the digits "125" with whole 2 are split by the separator instead.
            if (digits.size() <= whole) {
                result += digits;
                result.append(whole - digits.size(), '0');
            } else {
                result.append(digits, 0, whole);
                result += decimalSeparator;
                result.append(digits, whole);
            }
        }
        return result;
    }
    // Scientific form has no plus sign or padding in the exponent, and no separator after a lone
    // digit: with 15 digits, ten to the fifteenth is "1E15".
    result += digits[0];
    if (digits.size() > 1) {
        result += decimalSeparator;
        result.append(digits, 1);
    }
    result += 'E';
    AppendInteger(result, exponent);
    return result;
}

std::optional<int> ParseInteger(std::string_view text)
{
    constexpr auto kMax = std::uint32_t(std::numeric_limits<int>::max());
    // Hexadecimal takes no sign, and values above 7FFFFFFF are refused rather than wrapped to
    // negative: "$FFFFFFFF" gives nothing, not -1.
    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        const auto value = ParseMagnitude(text.substr(text.front() == '$' ? 1 : 2), 16);
        if (!value || *value > kMax)
            return std::nullopt;
        return int(*value);
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const auto value = ParseMagnitude(text, 10);
    // The negative side reaches one further, so "-2147483648" reads and "2147483648" does not.
    if (!value || *value > kMax + (negative ? 1u : 0u))
        return std::nullopt;
    // Negated in 64 bits, since 2147483648 does not fit an int until it has its sign.
    return negative ? int(-static_cast<std::int64_t>(*value)) : int(*value);
}

std::optional<double> ParseReal(std::string_view text, char decimalSeparator)
{
    std::size_t pos = 0;
    const auto skipSpaces = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    // Spaces are skipped only here and after the number, so "- 5" is refused; a tab is refused
    // anywhere.
    skipSpaces();
    const bool negative = pos < text.size() && text[pos] == '-';
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    const std::string_view whole = Digits(text, pos);
    // A period is taken whatever the separator, but only one separator is read. With a comma set,
    // "1.234,5" stops at the comma and is refused by the end check.
    const bool separator =
        pos < text.size() && (text[pos] == decimalSeparator || text[pos] == '.');
    if (separator)
        ++pos;
    const std::string_view fraction = separator ? Digits(text, pos) : std::string_view();
    // A lone separator reads as zero; a mantissa with neither digit nor separator is no number.
    if (whole.empty() && fraction.empty() && !separator)
        return std::nullopt;
    bool hasExponent = false;
    bool negativeExponent = false;
    std::string_view exponentDigits;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        hasExponent = true;
        negativeExponent = pos < text.size() && text[pos] == '-';
        if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
            ++pos;
        exponentDigits = Digits(text, pos);
        // An exponent mark needs digits after it: "5E" and "5E+" are no numbers.
        if (exponentDigits.empty())
            return std::nullopt;
    }
    skipSpaces();
    if (pos != text.size())
        return std::nullopt;

    // The same number in the one form the conversion takes: period, no plus sign.
    std::string canonical = negative ? "-" : "";
    // With a comma as separator, "-,5E+3" is rebuilt as "-0.5e3".
    canonical.append(whole.empty() ? std::string_view("0") : whole);
    canonical += '.';
    canonical.append(fraction);
    if (hasExponent) {
        canonical += negativeExponent ? "e-" : "e";
        canonical.append(exponentDigits);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(),
                                              value, std::chars_format::general);
    if (error == std::errc() && end == canonical.data() + canonical.size())
        return value;
    // Underflow is silent and gives zero; a value beyond the largest double is no double.
    if (error == std::errc::result_out_of_range &&
        LeadingPower(whole, fraction, negativeExponent, exponentDigits) < 0)
        return negative ? -0.0 : 0.0;
    // Reached by a value too large, such as "1E400" with a leading power of 400; "1E-400" has -400
    // and has already returned zero.
    return std::nullopt;
}

}  // namespace sodrava
