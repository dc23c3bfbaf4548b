/*
 * Turns a comparison's result into the texts of its folder: the CSV tables, IOHprofiler's files
 * and those from CocoFiles(). ComparisonFiles() gathers them as paths with writers; the small
 * tables are made at once, while trials.csv and the .dat files are made piece by piece when their
 * writer is given a sink, reading the result again at that moment. Headers and rows come from
 * separate functions that must agree: JobHeader() with JobColumns(), and TrialsHeader() with
 * AppendTrialRows(), both led by one TrialsLayout.
 */
#include "compare/Writers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "compare/CocoFiles.h"
#include "compare/Parallel.h"
#include "compare/Statistics.h"
#include "compare/Summary.h"
#include "functions/Catalogue.h"
#include "numerics/ShortestText.h"
#include "numerics/Gap.h"

namespace sodrava::compare {

namespace {

std::string Number(double value) { return ShortestText(value); }

std::string Optional(const std::optional<double>& value) { return value ? Number(*value) : ""; }

// A dimension of 0 or less gives an empty cell rather than the digit 0.
std::string Dim(int dim) { return dim > 0 ? std::to_string(dim) : ""; }

// Whether the runs.csv and trials.csv of the result have an instance column: only with
// functions that have instances, so that other folders keep the columns they always had.
bool HasInstances(const ComparisonResult& result)
{
    return std::any_of(result.runs.begin(), result.runs.end(),
                       [](const RunRecord& run) { return run.job.instance > 0; });
}

// The leading cells of a row, without a comma at the end. Their order has to stay that of
// JobHeader(), called with the same `instances`.
std::string JobColumns(const Job& job, bool instances)
{
    // The parentheses join the comma to the function's string first; were batchName a plain char
    // pointer, adding a char to it would move the pointer instead.
    return TraitsOf(job.method).batchName + (',' + job.function) + ',' +
           (instances ? std::to_string(job.instance) + ',' : "") + std::to_string(job.dim) + ',' +
           std::to_string(job.run);
}

std::string JobHeader(bool instances)
{
    return instances ? "method,function,instance,dim,run" : "method,function,dim,run";
}

// The reference of a run of the result.
Reference ReferenceOf(const ComparisonResult& result, const RunRecord& run)
{
    // The index comes from the run's address, so `run` must be an element of result.runs itself; a
    // copy, such as a record loaded from the store, would give a meaningless index. A run beyond
    // the references gets a default Reference.
    const std::size_t index = static_cast<std::size_t>(&run - result.runs.data());
    return index < result.references.size() ? result.references[index] : Reference{};
}

// A file of text made at once.
std::function<void(const TextSink&)> Text(std::string text)
{
    // The closure owns the text, so this writer does not need the result any more and can be
    // called more than once.
    return [text = std::move(text)](const TextSink& sink) { sink(text); };
}

// One run of a .dat file: a row at each improvement and at the last trial.
void WriteIohRun(const RunRecord& run, double fstar, const TextSink& sink)
{
    sink("\"function evaluation\" \"best-so-far f(x)\"\n");
    for (int t = 0; t < run.Trials(); ++t) {
        // With bests 5, 5, 3, 3 the rows are for evaluations 1, 3 and 4: the first, the
        // improvement and the last. Evaluations count from 1 here, while trials.csv counts from 0.
        // A last trial that also improves still gives one row.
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
    const bool instances = HasInstances(result);
    std::string text = JobHeader(instances) + ",trials,final_best,final_gap,messages\n";
    for (const RunRecord& run : result.runs) {
        text += JobColumns(run.job, instances) + ',' + std::to_string(run.Trials()) + ',';
        // A run without trials has no final best: both cells stay empty but keep their commas, so
        // the messages count remains in its column.
        if (run.Trials() > 0)
            text += Number(run.FinalBest()) + ',' +
                    Number(Gap(run.FinalBest(), ReferenceOf(result, run).fstar));
        else
            text += ',';
        text += ',' + std::to_string(run.messages) + '\n';
    }
    return text;
}

// Takes the widest dimension of all jobs, so that every row has the same number of cells:
// dimensions 2 and 5 give x1 to x5. Without points there are no such columns. TrialsStream and
// WriteTrialsCsv() both use it, which keeps their columns alike.
TrialsLayout LayoutOf(const std::vector<Job>& jobs, bool points)
{
    TrialsLayout layout;
    for (const Job& job : jobs) {
        layout.instances = layout.instances || job.instance > 0;
        if (points)
            layout.columns = std::max(layout.columns, job.dim);
    }
    return layout;
}

std::string TrialsHeader(const TrialsLayout& layout)
{
    std::string header = JobHeader(layout.instances) + ",trial,value,best";
    for (int k = 1; k <= layout.columns; ++k)
        header += ",x" + std::to_string(k);
    return header + '\n';
}

// The job's columns made once, the best's text again only where it changes, every number
// straight into the buffer.
void AppendTrialRows(const RunRecord& run, const TrialsLayout& layout, bool points,
                     std::string& out)
{
    const bool instances = layout.instances;
    const int columns = layout.columns;
    const std::string job = JobColumns(run.job, instances) + ',';
    // Points lie in one flat array, `dim` coordinates per trial, trial after trial. When its size
    // does not fit that shape, the cells are left empty instead of indexing into it.
    const bool hasPoints = points && run.points.size() == run.values.size() * run.job.dim;
    // The widest row: the job, a trial number and a number per value, best and point.
    const std::size_t widest =
        job.size() + 12 + (2 + std::size_t(columns)) * (kShortestTextSize + 1) + 1;
    // The writes below go through a bare pointer with no bounds check, so any new cell must be
    // added to `widest` too. The 12 covers a trial number of up to ten digits and its comma, each
    // further number has room for one comma, and the last 1 is the line end. The buffer is reused
    // for every row.
    std::vector<char> row(widest);
    char best[kShortestTextSize];
    std::size_t bestSize = 0;
    for (int t = 0; t < run.Trials(); ++t) {
        char* at = std::copy(job.begin(), job.end(), row.data());
        at = std::to_chars(at, at + 12, t).ptr;
        *at++ = ',';
        at = WriteShortestText(at, run.values[t]);
        *at++ = ',';
        // Compares the bytes, not the values, because the text must match exactly: 0.0 and -0.0
        // are equal as numbers yet differ in sign, and a NaN never equals itself.
        if (t == 0 || std::memcmp(&run.best[t], &run.best[t - 1], sizeof(double)) != 0)
            bestSize = std::size_t(WriteShortestText(best, run.best[t]) - best);
        at = std::copy(best, best + bestSize, at);
        for (int k = 0; k < columns; ++k) {
            *at++ = ',';
            // The comma is written in any case, so a run of dimension 2 among three point columns
            // ends with an empty third cell.
            if (hasPoints && k < run.job.dim)
                at = WriteShortestText(at, run.points[std::size_t(t) * run.job.dim + k]);
        }
        *at++ = '\n';
        out.append(row.data(), at);
    }
}

void WriteTrialsCsv(const ComparisonResult& result, bool points, const TextSink& sink, int threads)
{
    std::vector<Job> jobs;
    for (const RunRecord& run : result.runs)
        jobs.push_back(run.job);
    const TrialsLayout layout = LayoutOf(jobs, points);
    sink(TrialsHeader(layout));
    // Runs in blocks of some 65,000 trials, a wave of blocks made side by side and handed on
    // in order: the text in memory stays a few blocks whatever the number of runs.
    constexpr std::size_t kBlockTrials = 1 << 16;
    std::vector<std::pair<std::size_t, std::size_t>> blocks;  // runs [first, last)
    for (std::size_t first = 0, trials = 0, r = 0; r < result.runs.size(); ++r) {
        // A run is never split. With runs of 30,000 trials the sum goes 30,000, 60,000, 90,000, so
        // the third one closes the block; the last run closes whatever is left, even a block with
        // few trials or none.
        trials += std::size_t(result.runs[r].Trials());
        if (trials >= kBlockTrials || r + 1 == result.runs.size()) {
            blocks.emplace_back(first, r + 1);
            first = r + 1;
            trials = 0;
        }
    }
    // At least 1, since a wave of 0 would keep the loop below from advancing.
    const std::size_t wave = std::size_t(std::max(1, threads));
    std::vector<std::string> texts(wave);
    for (std::size_t b = 0; b < blocks.size(); b += wave) {
        const std::size_t count = std::min(wave, blocks.size() - b);
        // Each task fills only its own text and loads into its own record, so the tasks share
        // nothing they write to. The sink is called outside them, in block order.
        InParallel(count, [&](std::size_t i) {
            texts[i].clear();
            RunRecord loaded;
            for (std::size_t r = blocks[b + i].first; r < blocks[b + i].second; ++r)
                AppendTrialRows(WithTrials(result, result.runs[r], loaded), layout, points,
                                texts[i]);
        }, wave);
        // Goes to `count`, not to the wave's size: in a short last wave the remaining texts still
        // hold rows of the wave before.
        for (std::size_t i = 0; i < count; ++i)
            sink(texts[i]);
    }
}

std::string TrialsCsv(const ComparisonResult& result, bool points)
{
    // Holds the whole file in memory and makes it with the default of one thread; the pieces are
    // simply joined.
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
        // The header names its targets by hand, so `ert`, and `runtimeMedian` below, must hold one
        // value for each of the three, in the header's order.
        for (double ert : row.ert)
            text += ',' + Number(ert);
        for (double gap : {row.gapMedian, row.gapQ1, row.gapQ3, row.gapBest, row.gapWorst})
            text += ',' + Number(gap);
        // A median that is absent leaves an empty cell, its comma still written.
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
    // Functions are numbered by first appearance, over all methods and including runs without
    // trials, so a function has the same number under every method: the second one met is f2
    // everywhere.
    std::vector<std::string> functions;  // funcId - 1
    std::vector<Method> methods;
    for (const RunRecord& run : result.runs) {
        if (std::find(functions.begin(), functions.end(), run.job.function) == functions.end())
            functions.push_back(run.job.function);
        if (std::find(methods.begin(), methods.end(), run.job.method) == methods.end())
            methods.push_back(run.job.method);
    }
    std::vector<OutputFile> files;
    for (const Method method : methods)
        for (std::size_t f = 0; f < functions.size(); ++f) {
            const std::string name = TraitsOf(method).batchName;
            const std::string id = "f" + std::to_string(f + 1);
            const std::filesystem::path folder = std::filesystem::path(kIohFolder) / name;
            std::string info;
            std::vector<int> dims;
            // Only dimensions with at least one run that has trials count. A method that has none
            // for a function gets neither .dat nor .info file for it.
            for (const RunRecord& run : result.runs)
                if (run.job.method == method && run.job.function == functions[f] &&
                    run.Trials() > 0 &&
                    std::find(dims.begin(), dims.end(), run.job.dim) == dims.end())
                    dims.push_back(run.job.dim);
            for (int dim : dims) {
                const std::filesystem::path data =
                    std::filesystem::path("data_" + id + "_" + functions[f]) /
                    ("IOHprofiler_" + id + "_DIM" + std::to_string(dim) + ".dat");
                // One entry per dimension: a line of settings, a line with a percent sign, then
                // the data file's path, relative to the .info file's folder, followed by the runs.
                // Instance 1 with 500 trials and a final gap of 0.5 adds ", 1:500|0.5".
                info += "suite = 'sodrava', funcId = " + std::to_string(f + 1) +
                        ", DIM = " + std::to_string(dim) + ", algId = '" + name + "'\n%\n" +
                        data.string();
                // Pointers into result.runs rather than copies, as ReferenceOf() finds a run's
                // reference by its address.
                std::vector<const RunRecord*> runs;
                for (const RunRecord& run : result.runs)
                    if (run.job.method == method && run.job.function == functions[f] &&
                        run.job.dim == dim && run.Trials() > 0) {
                        // IOHanalyzer reads instance numbers here; a function without
                        // instances gives its run numbers.
                        info += ", " +
                                std::to_string(run.job.instance > 0 ? run.job.instance
                                                                    : run.job.run) +
                                ':' + std::to_string(run.Trials()) + '|' +
                                Number(Gap(run.FinalBest(), ReferenceOf(result, run).fstar));
                        runs.push_back(&run);
                    }
                info += '\n';
                // The list of runs is captured by value since it ends with this loop pass, the
                // result by reference. Trials are fetched only when the file is written, through
                // one `loaded` record used for run after run. The reference is looked up with
                // *run, not with the record WithTrials() returns.
                files.push_back({folder / data, [&result, runs](const TextSink& sink) {
                                     RunRecord loaded;
                                     for (const RunRecord* run : runs)
                                         WriteIohRun(WithTrials(result, *run, loaded),
                                                     ReferenceOf(result, *run).fstar, sink);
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
        {kTrialsFile,
         [&result, points](const TextSink& sink) {
             // The trials are formatted when this writer is called, on as many threads as
             // DefaultThreads() gives at that time.
             WriteTrialsCsv(result, points, sink, int(DefaultThreads()));
         }},
        {"summary.csv", Text(SummaryCsv(result))},
        {"ecdf.csv", Text(EcdfCsv(result))},
        {"tests.csv", Text(TestsCsv(result))},
    };
    // `more` is a copy on purpose: the elements of a braced list are const, so their files could
    // not be moved out directly.
    for (std::vector<OutputFile> more : {IohFiles(result), CocoFiles(result, points)})
        files.insert(files.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    return files;
}

}  // namespace sodrava::compare
