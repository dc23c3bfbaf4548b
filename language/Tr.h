// The user's language for every text the programs show. The Lithuanian text is the key: it is
// returned unchanged where no translation is chosen and is what the catalogue translates.
#pragma once

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace sodrava {

// A text of either front end in the chosen language.
const char* Tr(const char* lithuanian);

// Marks a text of a table that the catalogue translates where it is shown.
constexpr const char* TrKey(const char* lithuanian) { return lithuanian; }

// A text of the command-line tools: English under a locale that names no language (C, POSIX),
// as such tools have always spoken there, Lithuanian under lt.
const char* TrTool(const char* lithuanian);

// The form of a text with a number n, as Lithuanian chooses it: `one` after 1, 21, 31, ...
// (not 11), `few` after 2-9, 22-29, ..., `many` after 0 and 10-20, 30, ... The catalogue
// translates by `one` and holds the translation's own forms.
const char* TrN(long long n, const char* one, const char* few, const char* many);
const char* TrToolN(long long n, const char* one, const char* few, const char* many);

// The text with %1 ... %9 replaced by the values in order, as QString::arg does for the desktop;
// a translation may take them in any order.
std::string FormatText(std::string_view text, std::span<const std::string> values);

inline std::string FormatValue(std::string_view value) { return std::string(value); }
template <std::integral Number>
std::string FormatValue(Number value) { return std::to_string(value); }

// A name or a value inside a message, in the language's quotation marks.
std::string InQuotes(std::string_view text);

template <class... Values>
std::string Format(std::string_view text, const Values&... values)
{
    const std::array<std::string, sizeof...(Values)> texts{FormatValue(values)...};
    return FormatText(text, texts);
}

}  // namespace sodrava
