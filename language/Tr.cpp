/*
 * Looks up the text to show for a Lithuanian key. The catalogues of the current language state are
 * tried in order and the first hit wins; with no hit the key itself is shown. Front-end and tool
 * texts differ only in which catalogue list they search. Message values are put in afterwards, so
 * a translation may reorder them.
 */
#include "language/Tr.h"

#include "language/LanguageState.h"

namespace sodrava {
namespace {

using Catalogues = std::vector<std::shared_ptr<const Catalogue>>;

const char* Translate(const Catalogues& catalogues, const char* lithuanian)
{
    for (const auto& catalogue : catalogues) {
        if (const char* text = catalogue->Find(lithuanian))
            return text;
    }
    return lithuanian;
}

const char* TranslatePlural(const Catalogues& catalogues, long long n, const char* one,
                            const char* few, const char* many)
{
    for (const auto& catalogue : catalogues) {
        if (const char* text = catalogue->FindPlural(one, n))
            return text;
    }
    // The remainder is negated, not n, so the smallest long long cannot overflow: -21 gives last 1
    // and lastTwo 21, the form of 21.
    const long long last = n < 0 ? -(n % 10) : n % 10;
    const long long lastTwo = n < 0 ? -(n % 100) : n % 100;
    if (last == 1 && lastTwo != 11)
        return one;
    // 22 takes few; 12 has last 2 but lastTwo 12, so it falls through to many, as do 11 and 30.
    if (last >= 2 && (lastTwo < 10 || lastTwo >= 20))
        return few;
    return many;
}

}  // namespace

const char* Tr(const char* lithuanian)
{
    return Translate(CurrentLanguageState().texts, lithuanian);
}

const char* TrTool(const char* lithuanian)
{
    return Translate(CurrentLanguageState().toolTexts, lithuanian);
}

const char* TrN(long long n, const char* one, const char* few, const char* many)
{
    return TranslatePlural(CurrentLanguageState().texts, n, one, few, many);
}

const char* TrToolN(long long n, const char* one, const char* few, const char* many)
{
    return TranslatePlural(CurrentLanguageState().toolTexts, n, one, few, many);
}

std::string FormatText(std::string_view text, std::span<const std::string> values)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // One digit only: "%12" is value 1 followed by "2". A placeholder without a value stays as
        // written, and inserted values are not scanned again.
        if (c == '%' && next >= '1' && next <= '9' &&
                   static_cast<std::size_t>(next - '1') < values.size()) {
            result += values[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string InQuotes(std::string_view text)
{
    return FormatText(Tr("„%1“"), std::array{std::string(text)});
}

}  // namespace sodrava
