#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sodrava {

// Readout text: general format, up to 15 significant digits, trailing zeros dropped, plain for
// 1E-5 <= |x| < 1E15, else scientific with a capital E ("1.796E16", "1E-7"). With fewer digits
// the plain form ends at ten to the number of digits.
std::string FormatNumber(double value, char decimalSeparator, int significantDigits = 15);

// Integer key syntax: optional sign, decimal digits, or hexadecimal after "$", "0x" or "0X";
// nothing when malformed or outside 32 bits.
std::optional<int> ParseInteger(std::string_view text);

// Real syntax in the user's decimal separator; where that is not a period a period is taken
// too, so that a file moves between a desktop and a batch job (a comma stays refused under a
// period). Nothing when the text is not a number.
std::optional<double> ParseReal(std::string_view text, char decimalSeparator);

}  // namespace sodrava
