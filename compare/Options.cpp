/*
 * Turns the command line of a comparison into CompareOptions and writes the options that shape its
 * result back as shell text. ParseCompareArguments makes one pass over the arguments, handing
 * lists to SplitList, numbers with their limits to WholeNumber and slices to ParseShard, and
 * refuses bad input with a UsageError. `--shard auto` is only noted there; SlurmShard works the
 * slice out from the variables its caller supplies. ShapingArguments goes the other way and relies
 * on ShellWord, so its text must stay readable by the parser.
 */
#include "compare/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <sstream>
#include <system_error>
#include "language/Tr.h"
#include "methods/SettingsRefusal.h"

namespace sodrava::compare {

namespace {

// "1-5,101-110": single instances and ranges, each instance once.
std::vector<int> ParseInstances(const std::string& text)
{
    constexpr const char* option = "--instances";
    std::vector<int> instances;
    for (const std::string& item : SplitList(text, option)) {
        // Without a dash this is npos, and substr(0, npos) below then takes the whole item as the
        // single instance.
        const std::size_t dash = item.find('-');
        const int first = WholeNumber(option, item.substr(0, dash), 1, 10000);
        // The range's start is the lowest end allowed, so "3-5" gives 3, 4, 5 while "5-3" is
        // refused.
        const int last = dash == std::string::npos
                             ? first
                             : WholeNumber(option, item.substr(dash + 1), first, 10000);
        for (int i = first; i <= last; ++i) {
            // An instance named twice is an error, not silently dropped: "1-5,3" fails at the
            // second 3.
            if (std::find(instances.begin(), instances.end(), i) != instances.end())
                throw UsageError(
                    Format(TrTool("%1: egzempliorius %2 nurodytas du kartus"), option, i));
            instances.push_back(i);
        }
    }
    return instances;
}

}  // namespace

Shard ParseShard(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        throw UsageError(Format(TrTool("--shard: '%1' nėra I/K"), text));
    Shard shard;
    // The count is read first because it bounds the index: "3/8" gives slice 3 of 8, "9/8" is
    // refused.
    shard.count = WholeNumber("--shard", text.substr(slash + 1), 1, 1000000);
    shard.index = WholeNumber("--shard", text.substr(0, slash), 1, shard.count);
    return shard;
}

std::pair<Shard, int> SlurmShard(const Variable& variable)
{
    // An empty `variable` and an unset name both give nullopt; text that is there goes through
    // WholeNumber, with the variable's name in the option's place for the message.
    const auto number = [&variable](const char* name) -> std::optional<int> {
        const std::optional<std::string> text = variable ? variable(name) : std::nullopt;
        if (!text)
            return std::nullopt;
        return WholeNumber(std::string("--shard auto: ") + name, *text, 0, 1000000000);
    };
    const std::optional<int> id = number("SLURM_ARRAY_TASK_ID");
    const std::optional<int> first = number("SLURM_ARRAY_TASK_MIN");
    const std::optional<int> count = number("SLURM_ARRAY_TASK_COUNT");
    const std::optional<int> last = number("SLURM_ARRAY_TASK_MAX");
    if (!id || !first || (!count && !last))
        throw UsageError(TrTool("--shard auto reikia Slurm darbų masyvo SLURM_ARRAY_TASK_ID, "
                                "SLURM_ARRAY_TASK_MIN ir SLURM_ARRAY_TASK_MAX arba _COUNT"));
    // The count wins when both are set; otherwise the ids are taken as unbroken, so 5 to 9 make 5
    // slices.
    const int slices = count ? *count : *last - *first + 1;
    // Keeps the index within 1..slices. An array with gaps can fail here: of the three tasks 0, 5
    // and 10, task 5 lies 5 past the first, which is not below 3.
    if (*id < *first || *id - *first >= slices)
        throw UsageError(Format(TrTool("--shard auto: užduotis %1 nėra viena iš %2 nuo %3"), *id,
                                slices, *first));
    // Task 7 of an array 5-9 becomes slice 3 of 5. The first id is returned too, so that a slice
    // can be turned back into its task: 5 + 3 - 1 = 7.
    return {Shard{*id - *first + 1, slices}, *first};
}

std::string ShellWord(const std::string& argument)
{
    // An empty argument must be quoted, or the shell would drop the word. The cast is needed
    // because isalnum is undefined for negative char values.
    const bool safe = !argument.empty() && std::all_of(argument.begin(), argument.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::strchr(",._+:@%/=-", c);
    });
    if (safe)
        return argument;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ShapingArguments(const CompareOptions& options)
{
    // Joins strings and numbers alike through a stream, then quotes the joined list as one word.
    const auto list = [](const auto& items) {
        std::string text;
        for (const auto& item : items) {
            std::ostringstream word;
            word << item;
            text += (text.empty() ? "" : ",") + word.str();
        }
        return ShellWord(text);
    };
    // The trailing "d" is the form ParseCompareArguments reads: 100 per variable is written as
    // "--budget 100d".
    std::string text = "--methods " + list(options.methods) + " --functions " +
                       list(options.functions) + " --dims " + list(options.dims) + " --runs " +
                       std::to_string(options.runs) + " --budget " +
                       std::to_string(options.budget) + (options.budgetPerDim ? "d" : "") +
                       " --lt " + std::to_string(options.lt);
    // From here on an option is written only when it was set, so its absence reads back as the
    // default.
    if (!options.instances.empty())
        text += " --instances " + list(options.instances);
    if (options.points)
        text += " --points";
    if (options.config)
        text += " --config " + ShellWord(options.config->string());
    if (options.nrfile)
        text += " --nrfile " + ShellWord(options.nrfile->string());
    return text;
}

std::vector<std::string> DefaultFunctions()
{
    return {"branin",   "goldstein-price", "six-hump-camel", "hartmann3", "hartmann6",
            "shekel5",  "shekel10",        "rastrigin",      "ackley"};
}

// A repeated option replaces its earlier value, except --merge, which adds folders to those
// already given.
CompareOptions ParseCompareArguments(const std::vector<std::string>& arguments,
                                     std::vector<std::string> defaultMethods)
{
    CompareOptions options;
    options.methods = std::move(defaultMethods);
    options.functions = DefaultFunctions();
    bool merging = false;
    bool comparing = false;  // an option that only a comparison takes
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        // Help does not end the pass: the arguments after it are still checked and can still
        // throw.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--report") {
            options.report = true;
            continue;
        }
        // The chain of conditions picks the member itself, which is then set. Only --points and
        // --resume count as comparing, so --quiet and --wait stay allowed beside --merge.
        if (name == "--quiet" || name == "--points" || name == "--resume" || name == "--wait") {
            (name == "--quiet"    ? options.quiet
             : name == "--points" ? options.points
             : name == "--resume" ? options.resume
                                  : options.wait) = true;
            comparing = comparing || name == "--points" || name == "--resume";
            continue;
        }
        if (name == "--merge") {
            merging = true;
            // Takes arguments up to the next one starting with "--" and leaves `i` on the last
            // folder taken, so that the loop's own step moves on to the next option.
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                options.merge.emplace_back(arguments[++i]);
            if (options.merge.empty())
                throw UsageError(TrTool("--merge reikia bent vieno aplanko"));
            continue;
        }
        static const char* const kValued[] = {"--methods", "--functions", "--dims",  "--runs",
                                              "--budget",  "--lt",        "--config", "--nrfile",
                                              "--jobs",    "--shard",     "--output", "--instances"};
        const ValuedOption option = ReadValuedOption(arguments, i, kValued);
        name = option.name;
        const std::string* const value = &option.value;
        comparing = comparing || name != "--output";
        if (name == "--methods")
            options.methods = SplitList(*value, name);
        else if (name == "--functions")
            options.functions = SplitList(*value, name);
        else if (name == "--dims") {
            // Drops the default of 3 variables, which would otherwise stay in front of the given
            // ones.
            options.dims.clear();
            for (const std::string& item : SplitList(*value, name))
                options.dims.push_back(WholeNumber(name, item, 1, kMaxVariables));
        } else if (name == "--runs")
            options.runs = WholeNumber(name, *value, 1, 1000000);
        else if (name == "--budget") {
            // The flag counts as 1 in the substr below: "100d" loses its last character and gives
            // 100 per variable, with the lower limit of 1000000.
            options.budgetPerDim = value->ends_with('d');
            options.budget =
                WholeNumber(name, value->substr(0, value->size() - options.budgetPerDim), 0,
                            options.budgetPerDim ? 1000000 : 1000000000);
        } else if (name == "--instances")
            options.instances = ParseInstances(*value);
        else if (name == "--lt")
            options.lt = WholeNumber(name, *value, 0, 1000000000);
        else if (name == "--config")
            options.config = *value;
        else if (name == "--nrfile")
            options.nrfile = *value;
        else if (name == "--jobs")
            options.jobs = WholeNumber(name, *value, 1, 4096);
        else if (name == "--shard") {
            options.shardFromSlurm = *value == "auto";
            if (!options.shardFromSlurm)
                options.shard = ParseShard(*value);
        }
        else
            options.output = *value;
    }
    // Checked after the loop, so that the order of the options does not matter.
    if (merging && comparing)
        throw UsageError(
            TrTool("--merge priima tik aplankus, --output, --report, --quiet ir --wait"));
    // Found only when the results are written, a file in the folder's place would cost every job.
    std::error_code error;
    // A path that does not exist yet passes. With the error code, a path that cannot be examined
    // does not throw here either.
    if (std::filesystem::exists(options.output, error) &&
        !std::filesystem::is_directory(options.output, error))
        throw UsageError(Format(TrTool("--output %1 nėra aplankas"), options.output.string()));
    return options;
}

}  // namespace sodrava::compare
