/*
 * Keeps the plan of a comparison as key=value lines, reads a comparison folder back and joins the
 * folders of its slices into one. PlanText and ParsePlan are each other's inverse, so a key added
 * to one must be added to the other. RecordInputs fills in the digests and options that later tell
 * whether two plans belong together, which PlanDifference decides on the text ComparableText
 * leaves. MergeShards checks the plans first and reads the runs only when every slice is there
 * exactly once and complete; ReadRuns pairs runs.csv with trials.csv by their common order.
 */
#include "compare/Plan.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "language/SystemErrorText.h"
#include "language/Tr.h"
#include "numerics/Fnv.h"
#include "numerics/ShortestText.h"
#include "numerics/Errors.h"

namespace sodrava::compare {

namespace {

std::string Join(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}

// Empty fields are kept: "a,,b" gives three items and an empty text gives one, so the first item
// can be used without a check.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        items.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos)
            return items;
        start = at + 1;
    }
}

// A file of the folder that would not open, with the system's reason.
Error Unopened(const std::filesystem::path& file, int error)
{
    return Error(Format(Tr("Nepavyko perskaityti %1: %2"), file.string(), SystemErrorText(error)));
}

// Being an Error, it is caught with the others in MergeShards, which turns it into one entry of
// its list of problems.
class Malformed : public Error {
public:
    Malformed(const std::filesystem::path& file, long line)
        : Error(Format(Tr("Netinkamas failas %1, eilutė %2"), file.string(), line))
    {
    }
};

// The whole text must be the number, whatever the locale: "12x", " 12" and an empty text fail.
// After "12x" the value has still been set to 12, so callers must not use it when this returns
// false.
template <class T>
bool ParseNumber(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// ParsePlan compares the whole line with it, so "writing=0" is refused like an unknown key.
constexpr const char* kWritingMark = "writing=1";

std::vector<std::string> BatchNames(const std::vector<Method>& methods)
{
    std::vector<std::string> names;
    for (const Method method : methods)
        names.emplace_back(TraitsOf(method).batchName);
    return names;
}

// The build as far as a trial may depend on it: the version, the compiler, the build type.
constexpr const char* kBuild = "sodrava " SODRAVA_VERSION ", "
#ifdef __clang__
                               "clang " __clang_version__
#else
                               "gcc " __VERSION__
#endif
                               ", " SODRAVA_BUILD_TYPE;

// A file that cannot be opened gives an empty digest, and PlanText then writes no line for it.
std::string FileDigest(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "";
    Fnv1a hash;
    char buffer[1 << 16];
    // The last, shorter block makes read fail although it delivered bytes; the gcount test still
    // hashes them.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        hash.Add(std::string_view(buffer, std::size_t(in.gcount())));
    return hash.Hex();
}

// The start of both the function and the settings line of a plan, such as "branin,2". ParsePlan
// matches the two by this text, so they must be built the same way.
std::string FunctionText(const FunctionSetup& f) { return f.name + ',' + std::to_string(f.dim); }

// The folder of slice `index` named as the sample's, when its name holds its own slice number.
std::string SliceFolder(const std::filesystem::path& sample, int sampleIndex,
                        const std::string& index)
{
    const std::string name = sample.filename().string();
    const std::string mine = std::to_string(sampleIndex);
    // The last occurrence is taken: for slice 1 in "v1-part1", slice 4 gets "v1-part4".
    const std::size_t at = name.rfind(mine);
    if (at == std::string::npos)
        return "DIR";
    return (sample.parent_path() / (name.substr(0, at) + index + name.substr(at + mine.size())))
        .string();
}

// Gives one sbatch command for a plan that recorded its array's first task, else one command per
// slice. The options come from the sample plan, and --resume lets each slice keep the jobs its
// journal holds.
std::string RerunCommands(const std::vector<int>& slices, const ComparisonPlan& sample,
                          const std::filesystem::path& folder)
{
    const std::string options = sample.options.empty() ? "" : sample.options + ' ';
    const std::string count = std::to_string(sample.shard.count);
    std::string text = TrTool("jas paleisti iš naujo:\n");
    if (sample.firstTask) {
        // The array's own numbers, each task its slice and folder.
        std::string tasks;
        // Slice to task id, the inverse of SlurmShard: with first task 5, slices 2 and 4 become
        // tasks 6 and 8.
        for (int i : slices)
            tasks += (tasks.empty() ? "" : ",") + std::to_string(*sample.firstTask + i - 1);
        // The shell turns the task id back into the slice: with first task 5 it subtracts 4, so
        // task 6 runs slice 2. A first task of 0 gives "- -1", which adds one.
        const std::string slice =
            *sample.firstTask == 1
                ? std::string("$SLURM_ARRAY_TASK_ID")
                : "$((SLURM_ARRAY_TASK_ID - " + std::to_string(*sample.firstTask - 1) + "))";
        // Quoted whole, so that the task's shell, not this one, reads the task's number.
        const std::string command = "sodrava-compare " + options + "--shard " + slice + '/' +
                                    count + " --output \"" +
                                    SliceFolder(folder, sample.shard.index, slice) + "\" --resume";
        return text + "  sbatch --array=" + tasks + " --wrap " + ShellWord(command) + '\n';
    }
    for (int i : slices)
        text += "  sodrava-compare " + options + "--shard " + std::to_string(i) + '/' + count +
                " --output " + ShellWord(SliceFolder(folder, sample.shard.index, std::to_string(i))) +
                " --resume\n";
    return text;
}

std::string KeyInWords(const std::string& key, const std::string& line)
{
    if (key == "settings") {
        // Cuts off "settings=" and splits the rest, so that "settings=branin,2," and its digest
        // yield the name and the number of variables for the message.
        const std::vector<std::string> fields = Split(line.substr(key.size() + 1), ',');
        return Format(TrTool("%1 N=%2 nustatymai (sritis, formulė ar programa)"), fields[0],
                      fields.size() > 1 ? fields[1] : "");
    }
    static const std::map<std::string, const char*> words = {
        {"methods", TrKey("metodai")},
        {"runs", TrKey("paleidimai (--runs)")},
        {"budget", TrKey("iteracijų skaičiai (--budget)")},
        {"lt", TrKey("pradinės iteracijos (--lt)")},
        {"points", TrKey("taškai (--points)")},
        {"function", TrKey("funkcijos")},
        {"nrfile", TrKey("sekų duomenys (nrfile.txt)")},
        {"program", TrKey("programos komandos")},
        {"build", TrKey("sodrava-compare versijos")},
    };
    // A key without an entry is shown as it stands in the plan.
    const auto word = words.find(key);
    return word == words.end() ? key : TrTool(word->second);
}


}  // namespace

// Strict on purpose of safety is not assumed of the reader: a line without "=", an unknown key or
// a value out of range throws Malformed with its line, counted from 1.
ComparisonPlan ParsePlan(const std::string& text, const std::filesystem::path& file)
{
    ComparisonPlan plan;
    std::istringstream in(text);
    std::string line;
    long number = 0;
    // Zero means that no such line was seen, since line numbers start at 1.
    long cancelledLine = 0;
    std::size_t cancelledTotal = 0;
    while (std::getline(in, line)) {
        ++number;
        // The first "=" splits the line, so a value, such as a program's command, may hold more of
        // them.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw Malformed(file, number);
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        bool ok = true;
        if (key == "methods") {
            plan.methods.clear();
            for (const std::string& name : Split(value, ','))
                if (const MethodTraits* traits = MethodOfBatchName(name))
                    plan.methods.push_back(traits->method);
                else
                    ok = false;
        }
        else if (key == "runs")
            ok = ParseNumber(value, plan.runs) && plan.runs >= 1;
        else if (key == "budget") {
            plan.budgetPerDim = value.ends_with('d');
            ok = ParseNumber(value.substr(0, value.size() - (plan.budgetPerDim ? 1 : 0)),
                             plan.budget);
        }
        else if (key == "lt")
            ok = ParseNumber(value, plan.lt);
        else if (key == "points")
            plan.points = value == "1", ok = value == "0" || value == "1";
        else if (key == "shard") {
            // A bad slice is reported as a damaged line of this file, not as a mistake on the
            // command line.
            try {
                plan.shard = ParseShard(value);
            } catch (const UsageError&) {
                ok = false;
            }
        } else if (key == "function") {
            // The fields are name, variables, minimum and, for a function with instances, the
            // instance: "branin,2," has an empty third field. A fourth field must be above 0,
            // because PlanText leaves it out otherwise.
            const std::vector<std::string> fields = Split(value, ',');
            FunctionSetup f;
            ok = (fields.size() == 3 ||
                  (fields.size() == 4 && ParseNumber(fields[3], f.instance) && f.instance > 0)) &&
                 !fields[0].empty() && ParseNumber(fields[1], f.dim);
            // An empty field means that no minimum is known, and `fstar` then stays without a
            // value instead of becoming 0.
            if (ok && !fields[2].empty()) {
                double fstar = 0.0;
                ok = ParseNumber(fields[2], fstar);
                f.fstar = fstar;
            }
            f.name = ok ? fields[0] : "";
            plan.functions.push_back(std::move(f));
        } else if (key == "settings") {
            // One per function, in their order.
            const std::size_t comma = value.rfind(',');
            // The number of settings read so far picks the function this line must name, so each
            // function line has to come before its settings line. The split is at the last comma
            // because the name and the variables are themselves joined by one. Instances are not
            // in that text; only the order tells them apart.
            const std::size_t i = plan.settings.size();
            ok = comma != std::string::npos && i < plan.functions.size() &&
                 value.substr(0, comma) == FunctionText(plan.functions[i]);
            if (ok)
                plan.settings.push_back(value.substr(comma + 1));
        } else if (key == "nrfile")
            plan.nrfile = value;
        else if (key == "program")
            plan.program = value;
        else if (key == "build")
            plan.build = value;
        else if (key == "options")
            plan.options = value;
        else if (key == "slurm") {
            int first = 0;
            ok = ParseNumber(value, first);
            plan.firstTask = first;
        } else if (key == "file") {
            ok = !value.empty();
            plan.written.push_back(value);
        } else if (key == "cancelled") {
            // "3/8" means 3 of 8 jobs finished. "8/8" is refused, since a slice with all its jobs
            // done was not cancelled.
            const std::vector<std::string> fields = Split(value, '/');
            std::size_t finished = 0;
            ok = fields.size() == 2 && ParseNumber(fields[0], finished) &&
                 ParseNumber(fields[1], cancelledTotal) && finished < cancelledTotal;
            plan.cancelledAfter = finished;
            cancelledLine = number;
        } else if (line == kWritingMark)
            plan.writing = true;
        else
            ok = false;
        if (!ok)
            throw Malformed(file, number);
    }
    // The total is the slice's, known only once every line is read.
    if (cancelledLine && cancelledTotal != plan.SliceJobs())
        throw Malformed(file, cancelledLine);
    return plan;
}

// The method and the 0 passed here are the same for every function, so the digest changes with the
// function's setup, its budget, `lt` and its instance, not with the methods compared.
std::string SettingsDigest(const ComparisonPlan& plan, const FunctionSetup& f)
{
    return Fnv1aHex(JobSettingsText(
        {Method::Mig1, f.name, f.dim, 0, plan.BudgetAt(f.dim), plan.lt, f.instance}, f));
}

// Resolves the plan's functions again from the present configuration and returns them in the
// plan's order, or throws when one is gone or its settings digest no longer matches.
std::vector<FunctionSetup> RecordedSetups(const ComparisonPlan& plan, const ConfigFile& user)
{
    std::vector<std::string> names;
    std::vector<int> dims, instances;
    // Keeps each item once, in the order first seen.
    const auto add = [](auto& items, const auto& item) {
        if (std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    };
    for (const FunctionSetup& f : plan.functions) {
        add(names, f.name);
        add(dims, f.dim);
        if (f.instance > 0)
            add(instances, f.instance);
    }
    // Resolves the names, variables and instances in combination, which may give more setups than
    // the plan has; the search below picks out the recorded ones.
    const std::vector<FunctionSetup> all =
        ResolveFunctions(names, dims, user, instances.empty() ? DefaultBbobInstances() : instances);
    std::vector<FunctionSetup> setups;
    for (std::size_t i = 0; i < plan.functions.size(); ++i) {
        const FunctionSetup& f = plan.functions[i];
        const auto same = std::find_if(all.begin(), all.end(), [&](const FunctionSetup& s) {
            return s.name == f.name && s.dim == f.dim && s.instance == f.instance;
        });
        // A plan without settings lines has no digests to compare, so there only the presence of
        // the function is checked.
        if (same == all.end() ||
            (i < plan.settings.size() && plan.settings[i] != SettingsDigest(plan, *same)))
            throw Error(Format(Tr("%1 (N = %2): dabartiniai nustatymai ne tie, su kuriais "
                                  "palyginimas buvo atliktas"),
                               f.name, f.dim));
        setups.push_back(*same);
    }
    return setups;
}

// Call it once the functions, budget and `lt` of the plan are set: the digests are computed from
// them and would not follow a later change.
void RecordInputs(ComparisonPlan& plan, const CompareOptions& options,
                  const std::filesystem::path& nrfile)
{
    plan.settings.clear();
    for (const FunctionSetup& f : plan.functions) {
        plan.settings.push_back(SettingsDigest(plan, f));
        // When several functions have this key, the last one's value stays; when none has it,
        // `plan.program` keeps what it held.
        for (const auto& [key, value] : f.keys)
            if (key == "FP")
                plan.program = value;
    }
    plan.nrfile = FileDigest(nrfile);
    plan.build = kBuild;
    // The recorded options name the methods as the plan holds them, whatever text the command line
    // gave, so that a command built from them selects the same methods.
    CompareOptions shaping = options;
    shaping.methods = BatchNames(plan.methods);
    plan.options = ShapingArguments(shaping);
}

// The lookup owns a copy of the functions and may outlive the plan. A function with no recorded
// minimum and one the plan does not have both give nullopt.
MinimumLookup ComparisonPlan::Known() const
{
    return [functions = functions](const std::string& name, int dim,
                                   int instance) -> std::optional<double> {
        for (const FunctionSetup& f : functions)
            if (f.name == name && f.dim == dim && f.instance == instance)
                return f.fstar;
        return std::nullopt;
    };
}

// Counts through Shard::Holds, the rule that hands out the jobs: of 10 jobs, slice 1/3 has 0, 3, 6
// and 9, so 4, and slice 3/3 has 3.
std::size_t ComparisonPlan::SliceJobs() const
{
    const std::size_t all = Jobs().size();
    std::size_t held = 0;
    for (std::size_t j = 0; j < all; ++j)
        held += shard.Holds(j) ? 1 : 0;
    return held;
}

// The order of the lines is fixed and matters twice: ParsePlan needs the functions before their
// settings, and PlanDifference compares two plans line by line.
std::string PlanText(const ComparisonPlan& plan)
{
    std::string text = "methods=" + Join(BatchNames(plan.methods)) + '\n';
    text += "runs=" + std::to_string(plan.runs) + '\n';
    text += "budget=" + std::to_string(plan.budget) + (plan.budgetPerDim ? "d" : "") + '\n';
    text += "lt=" + std::to_string(plan.lt) + '\n';
    text += "points=" + std::string(plan.points ? "1" : "0") + '\n';
    text += "shard=" + std::to_string(plan.shard.index) + '/' + std::to_string(plan.shard.count) +
            '\n';
    // The comma before the minimum is written even when there is none, so that the instance stays
    // the fourth field.
    for (const FunctionSetup& f : plan.functions)
        text += "function=" + FunctionText(f) + ',' + (f.fstar ? ShortestText(*f.fstar) : "") +
                (f.instance > 0 ? ',' + std::to_string(f.instance) : "") + '\n';
    for (std::size_t i = 0; i < plan.settings.size() && i < plan.functions.size(); ++i)
        text += "settings=" + FunctionText(plan.functions[i]) + ',' + plan.settings[i] + '\n';
    // An empty value leaves no line at all. The brackets are needed: `key + '='` alone would move
    // the pointer instead of joining text.
    const auto optional = [&text](const char* key, const std::string& value) {
        if (!value.empty())
            text += key + ('=' + value) + '\n';
    };
    optional("nrfile", plan.nrfile);
    optional("program", plan.program);
    optional("build", plan.build);
    optional("options", plan.options);
    if (plan.firstTask)
        text += "slurm=" + std::to_string(*plan.firstTask) + '\n';
    for (const std::string& file : plan.written)
        text += "file=" + file + '\n';
    // Last, so that a complete folder's plan has no trace of them.
    if (plan.cancelledAfter)
        text += "cancelled=" + std::to_string(*plan.cancelledAfter) + '/' +
                std::to_string(plan.SliceJobs()) + '\n';
    if (plan.writing)
        text += std::string(kWritingMark) + '\n';
    return text;
}

// A plan still marked as being written is refused unless the caller asks for it with
// `halfWritten`, because the files beside it may come from two comparisons.
ComparisonPlan ReadPlan(const std::filesystem::path& file, bool halfWritten)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Unopened(file, errno);
    std::stringstream text;
    text << in.rdbuf();
    ComparisonPlan plan = ParsePlan(text.str(), file);
    if (plan.writing && !halfWritten)
        throw Error(Format(TrTool("%1: jo rašymas nutrūko, failai yra dviejų palyginimų mišinys; "
                                  "įrašykite jį iš naujo (su --resume, jei jo žurnalas išliko)"),
                           file.parent_path().string()));
    return plan;
}

// Works on its own copy and clears what may differ between slices of one comparison. The digests,
// the program and the build stay, so a difference in any of them still counts.
std::string ComparableText(ComparisonPlan plan)
{
    plan.shard = {};
    plan.options.clear();
    plan.firstTask.reset();
    plan.written.clear();
    plan.writing = false;
    plan.cancelledAfter.reset();
    return PlanText(plan);
}

// Names only the first line that differs; an empty result means that the plans belong to the same
// comparison.
std::string PlanDifference(const ComparisonPlan& mine, const ComparisonPlan& theirs)
{
    const std::vector<std::string> a = Split(ComparableText(mine), '\n');
    const std::vector<std::string> b = Split(ComparableText(theirs), '\n');
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // The shorter plan is filled up with empty lines, so a line only one of them has also
        // shows as a difference.
        const std::string x = i < a.size() ? a[i] : "", y = i < b.size() ? b[i] : "";
        if (x == y)
            continue;
        const std::string line = x.empty() ? y : x;
        const std::string key = line.substr(0, line.find('='));
        // When the lines at this place have different keys, the key comes from `mine`, and the
        // other side is shown as having none.
        const auto value = [&key](const std::string& l) {
            return l.starts_with(key + '=') ? "'" + l.substr(key.size() + 1) + "'"
                                            : std::string(TrTool("nėra"));
        };
        return Format(TrTool("skiriasi %1: %2 ir %3"), KeyInWords(key, line), value(x), value(y));
    }
    return "";
}

// Reads runs.csv for the list of runs and their trial counts, then fills them from trials.csv in
// one pass. `read`, when given, is called for each run in order as soon as its trials are
// complete, before the following runs are filled.
std::vector<RunRecord> ReadRuns(const std::filesystem::path& folder, bool points,
                                const RunRead& read)
{
    std::vector<RunRecord> runs;
    std::vector<std::size_t> expected;  // trials of each run, as runs.csv gives them
    // A folder of functions with instances has their column after the function's.
    bool instances = false;
    // Only the start of the header is compared, so further columns may follow. Once a file with
    // instances was opened, the header without them is refused; the opposite mix is caught after
    // trials.csv is opened.
    const auto open = [&instances](const std::filesystem::path& file, const std::string& rest) {
        auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
        if (!*in)
            throw Unopened(file, errno);
        std::string line;
        if (std::getline(*in, line)) {
            if (line.starts_with("method,function,dim,run," + rest) && !instances)
                return in;
            if (line.starts_with("method,function,instance,dim,run," + rest)) {
                instances = true;
                return in;
            }
        }
        throw Error(Format(Tr("Nepavyko perskaityti %1"), file.string()));
    };
    const auto runsFile = folder / "runs.csv";
    auto runsIn = open(runsFile, "trials,final_best,final_gap,messages");
    std::string line;
    long number = 1;
    while (std::getline(*runsIn, line)) {
        ++number;
        std::vector<std::string> cells = Split(line, ',');
        RunRecord run;
        int trials = 0;
        if (instances && (cells.size() != 9 || !ParseNumber(cells[2], run.job.instance)))
            throw Malformed(runsFile, number);
        // With the instance taken out, both layouts have the same cell numbers below.
        if (instances)
            cells.erase(cells.begin() + 2);
        if (cells.size() != 8 || !ParseNumber(cells[2], run.job.dim) ||
            !ParseNumber(cells[3], run.job.run) || !ParseNumber(cells[4], trials) ||
            !ParseNumber(cells[7], run.messages) || trials < 0)
            throw Malformed(runsFile, number);
        const MethodTraits* method = MethodOfBatchName(cells[0]);
        if (!method)
            throw Malformed(runsFile, number);
        run.job.method = method->method;
        run.job.function = cells[1];
        runs.push_back(std::move(run));
        expected.push_back(std::size_t(trials));
    }

    // trials.csv holds the runs' trials in the same order.
    const auto trialsFile = folder / kTrialsFile;
    const bool runsHaveInstances = instances;
    auto trialsIn = open(trialsFile, "trial,value,best");
    if (instances != runsHaveInstances)
        throw Error(Format(Tr("Nepavyko perskaityti %1"), trialsFile.string()));
    std::size_t current = 0;
    number = 1;
    while (std::getline(*trialsIn, line)) {
        ++number;
        std::vector<std::string> cells = Split(line, ',');
        // Steps past the runs that are full before placing this line. It is a loop because a run
        // may have no trials at all and so no line of its own.
        for (; current < runs.size() && runs[current].values.size() == expected[current]; ++current)
            if (read)
                read(runs[current]);
        // Either every run already has its trials and this line is one too many, or the line is
        // too short for the cells read below.
        if (current == runs.size() || cells.size() < (instances ? 8u : 7u))
            throw Malformed(trialsFile, number);
        RunRecord& run = runs[current];
        if (instances) {
            int instance = 0;
            if (!ParseNumber(cells[2], instance) || instance != run.job.instance)
                throw Malformed(trialsFile, number);
            cells.erase(cells.begin() + 2);
        }
        int dim = 0, r = 0, trial = -1;
        double value = 0.0, best = 0.0;
        // Each line repeats its run, and all of it must agree with runs.csv. The trial number must
        // equal run.Trials() before the line is added, so a line lost, doubled or out of order is
        // noticed.
        if (cells[0] != TraitsOf(run.job.method).batchName || cells[1] != run.job.function ||
            !ParseNumber(cells[2], dim) || dim != run.job.dim || !ParseNumber(cells[3], r) ||
            r != run.job.run || !ParseNumber(cells[4], trial) || trial != run.Trials() ||
            !ParseNumber(cells[5], value) || !ParseNumber(cells[6], best))
            throw Malformed(trialsFile, number);
        // The best so far is never above the value of its own trial.
        if (value < best)
            throw Error(Malformed(trialsFile, number).what() +
                        std::string(TrTool(
                            ": reikšmė mažesnė už savo eilutės geriausią, aplankas sugadintas")));
        run.values.push_back(value);
        run.best.push_back(best);
        if (points) {
            // The coordinates start at cell 7: with 3 variables, cells 7, 8 and 9 must exist.
            for (int k = 0; k < dim; ++k) {
                double x = 0.0;
                if (7 + std::size_t(k) >= cells.size() || !ParseNumber(cells[7 + k], x))
                    throw Malformed(trialsFile, number);
                run.points.push_back(x);
            }
        }
    }
    // The last run has no following line to complete it, so it is checked here, with any runs
    // after it; those pass only if they expect no trials.
    for (; current < runs.size(); ++current) {
        if (runs[current].values.size() != expected[current])
            throw Malformed(trialsFile, number);
        if (read)
            read(runs[current]);
    }
    return runs;
}

std::pair<ComparisonPlan, std::vector<RunRecord>> ReadFolder(const std::filesystem::path& folder,
                                                             const RunRead& read)
{
    ComparisonPlan plan = ReadPlan(folder / kPlanFile);
    std::vector<RunRecord> runs = ReadRuns(folder, plan.points, read);
    // The tables hold neither the budget nor `lt`, so they come from the plan. `read` has been
    // called by then and sees the runs before these are set.
    for (RunRecord& run : runs) {
        run.job.budget = plan.BudgetAt(run.job.dim);
        run.job.lt = plan.lt;
    }
    return {std::move(plan), std::move(runs)};
}

MergeError::MergeError() : Error(TrTool("aplankai nėra visos vieno palyginimo dalys")) {}

// Gathers the problems of all folders instead of stopping at the first, and throws them together
// at the end of each stage: after the plans, then after the runs.
std::pair<ComparisonPlan, std::vector<RunRecord>>
MergeShards(const std::vector<std::filesystem::path>& folders, const RunRead& read)
{
    MergeError problems;
    // Runs parallel to `folders`; an empty entry is a folder that could not be used.
    std::vector<std::optional<ComparisonPlan>> plans(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::error_code error;
        if (!std::filesystem::is_directory(folders[i], error)) {
            problems.problems.push_back(
                Format(TrTool("%1: tokio aplanko nėra"), folders[i].string()));
            continue;
        }
        try {
            plans[i] = ReadPlan(folders[i] / kPlanFile);
        } catch (const Error& error) {
            problems.problems.push_back(error.what());
        }
    }
    // The first plan read is the comparison the others must be slices of.
    const auto first = std::find_if(plans.begin(), plans.end(),
                                    [](const auto& plan) { return plan.has_value(); });
    if (first == plans.end())
        throw problems;
    const std::size_t f = std::size_t(first - plans.begin());
    const ComparisonPlan sample = **first;
    const int count = sample.shard.count;
    // Slices count from 1, so entry 0 stays unused.
    std::vector<int> seen(std::size_t(count) + 1, 0);
    std::vector<int> again;  // the slices to run again
    for (std::size_t i = f; i < plans.size(); ++i) {
        if (!plans[i])
            continue;
        const ComparisonPlan& plan = *plans[i];
        const std::string difference = PlanDifference(sample, plan);
        if (!difference.empty() || plan.shard.count != count) {
            problems.problems.push_back(Format(
                Tr("%1: kitas palyginimas nei %2 (%3)"), folders[i].string(), folders[f].string(),
                difference.empty()
                    ? Format(TrTool("skiriasi dalių skaičiai: %1 ir %2"), count, plan.shard.count)
                    : difference));
            plans[i].reset();
            continue;
        }
        const int index = plan.shard.index;
        // The count before the increment decides: 0 for the first folder of a slice, more for a
        // repeated one. A cancelled slice is thus marked as seen and is not reported as missing
        // too.
        if (seen[std::size_t(index)]++) {
            problems.problems.push_back(Format(Tr("%1: dalis %2/%3 pateikta du kartus"),
                                               folders[i].string(), index, count));
            plans[i].reset();
        } else if (const auto finished = plan.cancelledAfter) {
            problems.problems.push_back(
                Format(Tr("%1: palyginimas nutrauktas, baigta %2 iš %3 darbų; nutrauktos dalies "
                          "sujungti negalima"),
                       folders[i].string(), *finished, plan.SliceJobs()));
            again.push_back(index);
        }
    }
    // A slice whose folder could not be read, or was of another comparison, is missing as well:
    // with 1, 2 and 4 of 4 seen, slice 3 is listed to run again.
    for (int i = 1; i <= count; ++i)
        if (!seen[std::size_t(i)]) {
            problems.problems.push_back(Format(Tr("Trūksta dalies %1/%2"), i, count));
            again.push_back(i);
        }
    if (!problems.problems.empty()) {
        // The cancelled slices were added in the order of the folders and the missing ones after
        // them. No slice is in the list twice.
        std::sort(again.begin(), again.end());
        if (!again.empty())
            problems.rerun = RerunCommands(again, sample, folders[f]);
        // Past this point each folder has its plan, since whatever leaves an entry of `plans`
        // empty also adds a problem. The loop over the folders below depends on that.
        throw problems;
    }

    // The joined plan is the sample's made whole, as slice 1 of 1 without the array's task or the
    // list of written files, so its job numbers are those the slices were cut from.
    ComparisonPlan whole = sample;
    whole.shard = {};
    whole.firstTask.reset();
    whole.written.clear();
    const std::vector<Job> jobs = whole.Jobs();
    std::vector<std::optional<RunRecord>> slots(jobs.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::vector<RunRecord> runs;
        try {
            runs = ReadRuns(folders[i], whole.points, read);
        } catch (const Error& error) {
            problems.problems.push_back(error.what());
            continue;
        }
        // A folder's runs stand in the order of its jobs, so one counter walks them: the runs of
        // slice 2/3 go to jobs 1, 4, 7 and so on.
        std::size_t next = 0;
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            if (!plans[i]->shard.Holds(j))
                continue;
            if (next == runs.size() || runs[next].job.method != jobs[j].method ||
                runs[next].job.function != jobs[j].function || runs[next].job.dim != jobs[j].dim ||
                runs[next].job.run != jobs[j].run || runs[next].job.instance != jobs[j].instance) {
                problems.problems.push_back(
                    Format(Tr("%1: trūksta %2"), folders[i].string(), JobName(jobs[j])));
                // One past the size, so that the test for left-over runs below does not report the
                // same folder again.
                next = runs.size() + 1;
                break;
            }
            // The plan's job replaces the one read from the table, which lacks the budget and
            // `lt`.
            runs[next].job = jobs[j];
            slots[j] = std::move(runs[next++]);
        }
        // A run left after the slice's last job belongs to no job of it.
        if (next < runs.size())
            problems.problems.push_back(Format(Tr("%1: %2 nepriklauso šiai daliai"),
                                               folders[i].string(), JobName(runs[next].job)));
    }
    if (!problems.problems.empty())
        throw problems;
    std::vector<RunRecord> records;
    // Each job falls in exactly one slice and each slice was seen once, and a gap has thrown
    // above, so every slot holds a run here.
    for (std::optional<RunRecord>& slot : slots)
        records.push_back(std::move(*slot));
    return {std::move(whole), std::move(records)};
}

}  // namespace sodrava::compare
