#include "options/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace sodrava {

ValuedOption ReadValuedOption(const std::vector<std::string>& arguments, std::size_t& i,
                              std::span<const char* const> valued)
{
    const std::string& argument = arguments[i];
    ValuedOption option{argument, {}};
    bool hasValue = false;
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
        option.name = argument.substr(0, equals);
        option.value = argument.substr(equals + 1);
        hasValue = true;
    }
    if (std::none_of(valued.begin(), valued.end(),
                     [&](const char* name) { return option.name == name; }))
        throw UsageError("unknown argument '" + argument + "'");
    if (!hasValue) {
        if (i + 1 == arguments.size())
            throw UsageError(option.name + " needs a value");
        option.value = arguments[++i];
    }
    if (option.value.empty())
        throw UsageError(option.name + " needs a value");
    return option;
}

int WholeNumber(const std::string& option, const std::string& text, int least,
                std::optional<int> most)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least ||
        (most && value > *most))
        throw UsageError(option + ": '" + text + "' is not a whole number from " +
                         std::to_string(least) + (most ? " to " + std::to_string(*most) : ""));
    return value;
}

std::vector<std::string> SplitList(const std::string& text, const std::string& option)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (item.empty())
            throw UsageError(option + ": empty item in '" + text + "'");
        if (std::find(items.begin(), items.end(), item) != items.end())
            throw UsageError(option + ": '" + item + "' given twice");
        items.push_back(std::move(item));
        if (comma == std::string::npos)
            return items;
        start = comma + 1;
    }
}

}  // namespace sodrava
