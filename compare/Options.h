#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sodrava::compare {

// Wrong use of the command line (exit code 2).
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The I-th (from 1) of K slices of a job list: job j (from 0) belongs to slice j mod K + 1.
struct Shard {
    int index = 1;
    int count = 1;

    bool Whole() const { return count == 1; }
    bool Holds(std::size_t job) const { return static_cast<int>(job % count) + 1 == index; }
    friend bool operator==(const Shard&, const Shard&) = default;
};

// "I/K" with 1 <= I <= K; throws UsageError.
Shard ParseShard(const std::string& text);

// What the command line of sodrava-compare asks for.
struct CompareOptions {
    std::vector<std::string> methods;
    std::vector<std::string> functions;
    std::vector<int> dims = {3};
    int runs = 15;
    int budget = 2000;
    int lt = 10;
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> nrfile;
    int jobs = 0;  // 0: one per core
    Shard shard;
    bool points = false;
    std::filesystem::path output = "comparison";
    bool quiet = false;
    bool report = false;  // also DIR/report.html
    bool help = false;
    std::vector<std::filesystem::path> merge;  // --merge: the folders to join
};

// The default functions: seven of fixed dimension and two of any.
std::vector<std::string> DefaultFunctions();

// Parses the arguments (without the program name); `methods` start as the given defaults.
// Throws UsageError naming the argument.
CompareOptions ParseCompareArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string> defaultMethods);

}  // namespace sodrava::compare
