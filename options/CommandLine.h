#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// What both command-line tools read their options with.
namespace sodrava {

// Wrong use of a tool's command line (exit code 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An option that takes a value, given as "--name value" or "--name=value".
struct ValuedOption {
    std::string name;
    std::string value;
};

// arguments[i] as one of the `valued` options, i moved to its value when that is the next
// argument. Refuses any other argument ("unknown argument '...'") and a missing or empty value
// ("--name needs a value").
ValuedOption ReadValuedOption(const std::vector<std::string>& arguments, std::size_t& i,
                              std::span<const char* const> valued);

// The whole number `text` from `least` (up to `most` when given), or a UsageError naming the
// option and the range.
int WholeNumber(const std::string& option, const std::string& text, int least,
                std::optional<int> most = std::nullopt);

// The comma-separated items of `text`, none empty and none twice, or a UsageError naming the
// option.
std::vector<std::string> SplitList(const std::string& text, const std::string& option);

}  // namespace sodrava
