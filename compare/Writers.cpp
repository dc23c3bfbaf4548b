#include "compare/Writers.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>
#include <system_error>

#include "compare/Statistics.h"
#include "compare/Summary.h"
#include "functions/Catalogue.h"
#include "numerics/ShortestText.h"
#include "params/AtomicFile.h"

namespace sodrava::compare {

namespace {

std::string Number(double value) { return ShortestText(value); }

std::string Optional(const std::optional<double>& value) { return value ? Number(*value) : ""; }

std::string Dim(int dim) { return dim > 0 ? std::to_string(dim) : ""; }

std::string JobColumns(const Job& job)
{
    return job.method + ',' + job.function + ',' + std::to_string(job.dim) + ',' +
           std::to_string(job.run);
}

// The reference of a run's function, from the summary row of its group.
Reference ReferenceOf(const ComparisonResult& result, const Job& job)
{
    for (const SummaryRow& row : result.summary)
        if (row.function == job.function && row.dim == job.dim)
            return row.reference;
    return {};
}

// A file of text made at once.
std::function<void(const TextSink&)> Text(std::string text)
{
    return [text = std::move(text)](const TextSink& sink) { sink(text); };
}

// One run of a .dat file: a row at each improvement and at the last trial.
void WriteIohRun(const RunRecord& run, double fstar, const TextSink& sink)
{
    sink("\"function evaluation\" \"best-so-far f(x)\"\n");
    for (int t = 0; t < run.Trials(); ++t) {
        const bool improves = t == 0 || run.best[t] < run.best[t - 1];
        if (improves || t + 1 == run.Trials())
            sink(std::to_string(t + 1) + ' ' + Number(Gap(run.best[t], fstar)) + '\n');
    }
}

}  // namespace

std::string OutputFile::Contents() const
{
    std::string text;
    write([&text](std::string_view piece) { text += piece; });
    return text;
}

std::string RunsCsv(const ComparisonResult& result)
{
    std::string text = "method,function,dim,run,trials,final_best,final_gap,messages\n";
    for (const RunRecord& run : result.runs) {
        text += JobColumns(run.job) + ',' + std::to_string(run.Trials()) + ',';
        if (run.Trials() > 0)
            text += Number(run.FinalBest()) + ',' +
                    Number(Gap(run.FinalBest(), ReferenceOf(result, run.job).fstar));
        else
            text += ',';
        text += ',' + std::to_string(run.messages) + '\n';
    }
    return text;
}

void WriteTrialsCsv(const ComparisonResult& result, bool points, const TextSink& sink)
{
    int columns = 0;
    if (points)
        for (const RunRecord& run : result.runs)
            columns = std::max(columns, run.job.dim);
    std::string text = "method,function,dim,run,trial,value,best";
    for (int k = 1; k <= columns; ++k)
        text += ",x" + std::to_string(k);
    sink(text + '\n');
    for (const RunRecord& run : result.runs) {
        const std::string job = JobColumns(run.job) + ',';
        const bool hasPoints = points && run.points.size() == run.values.size() * run.job.dim;
        for (int t = 0; t < run.Trials(); ++t) {
            text = job + std::to_string(t) + ',' + Number(run.values[t]) + ',' + Number(run.best[t]);
            for (int k = 0; k < columns; ++k) {
                text += ',';
                if (hasPoints && k < run.job.dim)
                    text += Number(run.points[std::size_t(t) * run.job.dim + k]);
            }
            sink(text + '\n');
        }
    }
}

std::string TrialsCsv(const ComparisonResult& result, bool points)
{
    std::string text;
    WriteTrialsCsv(result, points, [&text](std::string_view piece) { text += piece; });
    return text;
}

std::string SummaryCsv(const ComparisonResult& result)
{
    std::string text =
        "method,function,dim,runs,budget,fstar,fstar_known,success_rate,ert_1e-2,ert_1e-4,"
        "ert_1e-6,gap_median,gap_q1,gap_q3,gap_best,gap_worst,runtime_1e-2_median,"
        "runtime_1e-4_median,runtime_1e-6_median\n";
    for (const SummaryRow& row : result.summary) {
        text += row.method + ',' + row.function + ',' + std::to_string(row.dim) + ',' +
                std::to_string(row.runs) + ',' + std::to_string(row.budget) + ',' +
                Number(row.reference.fstar) + ',' + (row.reference.known ? "1" : "0") + ',' +
                Number(row.successRate);
        for (double ert : row.ert)
            text += ',' + Number(ert);
        for (double gap : {row.gapMedian, row.gapQ1, row.gapQ3, row.gapBest, row.gapWorst})
            text += ',' + Number(gap);
        for (const auto& median : row.runtimeMedian)
            text += ',' + Optional(median);
        text += '\n';
    }
    return text;
}

std::string EcdfCsv(const ComparisonResult& result)
{
    std::string text = "method,function,dim,budget,fraction\n";
    for (const EcdfPoint& point : result.ecdf)
        text += point.method + ',' + point.function + ',' + Dim(point.dim) + ',' +
                std::to_string(point.budget) + ',' + Number(point.fraction) + '\n';
    return text;
}

std::string TestsCsv(const ComparisonResult& result)
{
    std::string text = "function,dim,method_a,method_b,n_a,n_b,u,z,p,p_holm\n";
    for (const TestRow& row : result.tests)
        text += row.function + ',' + std::to_string(row.dim) + ',' + row.methodA + ',' +
                row.methodB + ',' + std::to_string(row.nA) + ',' + std::to_string(row.nB) + ',' +
                Number(row.u) + ',' + Optional(row.z) + ',' + Number(row.p) + ',' +
                Number(row.pHolm) + '\n';
    return text;
}

std::vector<OutputFile> IohFiles(const ComparisonResult& result)
{
    std::vector<std::string> functions;  // funcId - 1
    std::vector<std::string> methods;
    for (const RunRecord& run : result.runs) {
        if (std::find(functions.begin(), functions.end(), run.job.function) == functions.end())
            functions.push_back(run.job.function);
        if (std::find(methods.begin(), methods.end(), run.job.method) == methods.end())
            methods.push_back(run.job.method);
    }
    std::vector<OutputFile> files;
    for (const std::string& method : methods)
        for (std::size_t f = 0; f < functions.size(); ++f) {
            const std::string id = "f" + std::to_string(f + 1);
            const std::filesystem::path folder = std::filesystem::path(kIohFolder) / method;
            std::string info;
            std::vector<int> dims;
            for (const RunRecord& run : result.runs)
                if (run.job.method == method && run.job.function == functions[f] &&
                    run.Trials() > 0 &&
                    std::find(dims.begin(), dims.end(), run.job.dim) == dims.end())
                    dims.push_back(run.job.dim);
            for (int dim : dims) {
                const std::filesystem::path data =
                    std::filesystem::path("data_" + id + "_" + functions[f]) /
                    ("IOHprofiler_" + id + "_DIM" + std::to_string(dim) + ".dat");
                info += "suite = 'sodrava', funcId = " + std::to_string(f + 1) +
                        ", DIM = " + std::to_string(dim) + ", algId = '" + method + "'\n%\n" +
                        data.string();
                std::vector<const RunRecord*> runs;
                for (const RunRecord& run : result.runs)
                    if (run.job.method == method && run.job.function == functions[f] &&
                        run.job.dim == dim && run.Trials() > 0) {
                        info += ", " + std::to_string(run.job.run) + ':' +
                                std::to_string(run.Trials()) + '|' +
                                Number(Gap(run.FinalBest(), ReferenceOf(result, run.job).fstar));
                        runs.push_back(&run);
                    }
                info += '\n';
                files.push_back({folder / data, [&result, runs](const TextSink& sink) {
                                     for (const RunRecord* run : runs)
                                         WriteIohRun(*run, ReferenceOf(result, run->job).fstar,
                                                     sink);
                                 }});
            }
            if (!dims.empty())
                files.push_back(
                    {folder / ("IOHprofiler_" + id + "_" + functions[f] + ".info"), Text(info)});
        }
    return files;
}

std::vector<OutputFile> ComparisonFiles(const ComparisonResult& result, bool points)
{
    std::vector<OutputFile> files = {
        {"runs.csv", Text(RunsCsv(result))},
        {"trials.csv",
         [&result, points](const TextSink& sink) { WriteTrialsCsv(result, points, sink); }},
        {"summary.csv", Text(SummaryCsv(result))},
        {"ecdf.csv", Text(EcdfCsv(result))},
        {"tests.csv", Text(TestsCsv(result))},
    };
    std::vector<OutputFile> ioh = IohFiles(result);
    files.insert(files.end(), std::make_move_iterator(ioh.begin()),
                 std::make_move_iterator(ioh.end()));
    return files;
}

namespace {

// Takes "[1-9][0-9]*" off the front of text.
bool TakeNumber(std::string_view& text)
{
    if (text.empty() || text.front() < '1' || text.front() > '9')
        return false;
    std::size_t digits = 1;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    text.remove_prefix(digits);
    return true;
}

bool TakeText(std::string_view& text, std::string_view part)
{
    if (!text.starts_with(part))
        return false;
    text.remove_prefix(part.size());
    return true;
}

// PREFIX NUMBER "_" NAME SUFFIX, the name not empty.
bool NumberedName(std::string_view text, std::string_view prefix, std::string_view suffix)
{
    return TakeText(text, prefix) && TakeNumber(text) && TakeText(text, "_") &&
           text.size() > suffix.size() && text.ends_with(suffix);
}

// "IOHprofiler_fK_DIMD.dat"
bool DataFileName(std::string_view text)
{
    return TakeText(text, "IOHprofiler_f") && TakeNumber(text) && TakeText(text, "_DIM") &&
           TakeNumber(text) && text == ".dat";
}

// Whether an entry of an old ioh/ (its path inside it and its type) is one IohFiles makes.
bool WrittenByIoh(const std::filesystem::path& inside, std::filesystem::file_type type)
{
    using Type = std::filesystem::file_type;
    const std::vector<std::string> parts(inside.begin(), inside.end());
    const auto method = [](std::string_view name) { return !name.empty() && name[0] != '.'; };
    const auto info = [](std::string_view name) {
        return NumberedName(name, "IOHprofiler_f", ".info");
    };
    const auto data = [](std::string_view name) { return NumberedName(name, "data_f", ""); };
    switch (parts.size()) {
    case 1: return type == Type::directory && method(parts[0]);
    case 2:
        return (type == Type::regular && info(parts[1])) ||
               (type == Type::directory && data(parts[1]));
    case 3: return type == Type::regular && data(parts[1]) && DataFileName(parts[2]);
    default: return false;
    }
}

// Refuses to replace an ioh/ that is not a folder of the writer's own files: removing it would
// lose what a user put there.
void CheckReplaceable(const std::filesystem::path& ioh)
{
    const auto refuse = [&ioh](const std::filesystem::path& entry) {
        return Error("Aplankas " + ioh.string() + " nepakeistas: " + entry.string() +
                     " nėra palyginimo failas; perkelkite jį arba rinkitės kitą aplanką");
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(ioh, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return;
    if (error || status.type() != std::filesystem::file_type::directory)
        throw refuse(ioh);
    std::filesystem::recursive_directory_iterator entry(ioh, error), end;
    for (; !error && entry != end; entry.increment(error))
        if (!WrittenByIoh(std::filesystem::relative(entry->path(), ioh),
                          entry->symlink_status().type()))
            throw refuse(entry->path());
    if (error)
        throw WriteError(ioh, error.value());
}

// A new ioh/ under a fresh name beside the old one; removed unless it took the old one's place.
class NewTree {
public:
    explicit NewTree(const std::filesystem::path& ioh) : ioh_(ioh)
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = ioh.parent_path() /
                    ("." + ioh.filename().string() + ".new" + std::to_string(random()));
            if (::mkdir(path_.c_str(), 0777) == 0)
                return;
            if (errno != EEXIST)
                break;
        }
        throw WriteError(ioh, errno);
    }
    ~NewTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    NewTree(const NewTree&) = delete;
    NewTree& operator=(const NewTree&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Puts the tree in place of ioh/ in one step; the old tree, now under the tree's name, goes
    // with the destructor.
    void Swap() const
    {
        struct stat old {};
        const bool replaces = ::lstat(ioh_.c_str(), &old) == 0;
        if (replaces && ::chmod(path_.c_str(), old.st_mode & 07777) != 0)
            throw WriteError(ioh_, errno);
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, ioh_.c_str(),
                        replaces ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0)
            throw WriteError(ioh_, errno);
    }

private:
    std::filesystem::path ioh_;
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const OutputFile& file)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw WriteError(path.parent_path(), error.value());
    FileReplacement replacement(path);
    // Written in large pieces: the text of the whole file is never in memory at once.
    std::string buffer;
    constexpr std::size_t kPiece = 1 << 20;
    file.write([&](std::string_view piece) {
        buffer += piece;
        if (buffer.size() >= kPiece) {
            replacement.Write(buffer);
            buffer.clear();
        }
    });
    replacement.Write(buffer);
    replacement.Commit();
}

bool InIoh(const OutputFile& file) { return *file.path.begin() == kIohFolder; }

}  // namespace

void WriteFolder(const std::filesystem::path& folder, const std::vector<OutputFile>& files)
{
    const std::filesystem::path ioh = folder / kIohFolder;
    CheckReplaceable(ioh);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw WriteError(folder, error.value());
    // The new ioh/ is whole before any other file changes.
    const NewTree tree(ioh);
    for (const OutputFile& file : files)
        if (InIoh(file))
            WriteFile(tree.Path() / file.path.lexically_relative(kIohFolder), file);
    for (const OutputFile& file : files)
        if (!InIoh(file))
            WriteFile(folder / file.path, file);
    tree.Swap();
}

}  // namespace sodrava::compare
