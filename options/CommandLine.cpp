/*
 * Turns command-line strings into checked options, whole numbers and lists. Whatever does not fit
 * ends in a UsageError with translated text that quotes the argument or names the option. Reading
 * an option leaves i on the last argument it used, so the caller still has to step past it.
 */
#include "options/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "language/Tr.h"

namespace sodrava {

ValuedOption ReadValuedOption(const std::vector<std::string>& arguments, std::size_t& i,
                              std::span<const char* const> valued)
{
    const std::string& argument = arguments[i];
    ValuedOption option{argument, {}};
    bool hasValue = false;
    // Splits at the first equals sign: "--a=b=c" gives name "--a" and value "b=c".
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
        option.name = argument.substr(0, equals);
        option.value = argument.substr(equals + 1);
        hasValue = true;
    }
    if (std::none_of(valued.begin(), valued.end(),
                     [&](const char* name) { return option.name == name; }))
        throw UsageError(Format(TrTool("nežinomas argumentas '%1'"), argument));
    if (!hasValue) {
        if (i + 1 == arguments.size())
            throw UsageError(Format(TrTool("%1 reikia reikšmės"), option.name));
        // The next argument is taken as the value whatever it looks like, even with leading
        // dashes.
        option.value = arguments[++i];
    }
    // Catches both "--name=" and an empty argument after the name.
    if (option.value.empty())
        throw UsageError(Format(TrTool("%1 reikia reikšmės"), option.name));
    return option;
}

int WholeNumber(const std::string& option, const std::string& text, int least,
                std::optional<int> most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is refused by the end check;
    // a plus sign or leading space fails outright.
    if (error != std::errc() || end != text.data() + text.size() || value < least ||
        (most && value > *most))
        throw UsageError(most ? Format(TrTool("%1: '%2' nėra sveikasis skaičius nuo %3 iki %4"),
                                       option, text, least, *most)
                              : Format(TrTool("%1: '%2' nėra sveikasis skaičius nuo %3"), option,
                                       text, least));
    return value;
}

std::vector<std::string> SplitList(const std::string& text, const std::string& option)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        // Empty text, "a,,b" and a trailing comma as in "a," all end here.
        if (item.empty())
            throw UsageError(Format(TrTool("%1: tuščias elementas '%2'"), option, text));
        if (std::find(items.begin(), items.end(), item) != items.end())
            throw UsageError(Format(TrTool("%1: '%2' nurodytas du kartus"), option, item));
        items.push_back(std::move(item));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

}  // namespace sodrava
