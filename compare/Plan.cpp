#include "compare/Plan.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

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

class Malformed : public Error {
public:
    Malformed(const std::filesystem::path& file, long line)
        : Error("Netinkamas failas " + file.string() + ", eilutė " + std::to_string(line))
    {
    }
};

template <class T>
bool ParseNumber(const std::string& text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::string JobName(const Job& job)
{
    return job.method + ' ' + job.function + " N=" + std::to_string(job.dim) + " run " +
           std::to_string(job.run);
}

// The plan's text without its shard line: two shards of one comparison share it.
std::string PlanWithoutShard(ComparisonPlan plan)
{
    plan.shard = {};
    return PlanText(plan);
}

}  // namespace

KnownMinimum ComparisonPlan::Known() const
{
    return [functions = functions](const std::string& name, int dim) -> std::optional<double> {
        for (const FunctionSetup& f : functions)
            if (f.name == name && f.dim == dim)
                return f.fstar;
        return std::nullopt;
    };
}

std::size_t ComparisonPlan::SliceJobs() const
{
    const std::size_t all = Jobs().size();
    std::size_t held = 0;
    for (std::size_t j = 0; j < all; ++j)
        held += shard.Holds(j) ? 1 : 0;
    return held;
}

std::string PlanText(const ComparisonPlan& plan)
{
    std::string text = "methods=" + Join(plan.methods) + '\n';
    text += "runs=" + std::to_string(plan.runs) + '\n';
    text += "budget=" + std::to_string(plan.budget) + '\n';
    text += "lt=" + std::to_string(plan.lt) + '\n';
    text += "points=" + std::string(plan.points ? "1" : "0") + '\n';
    text += "shard=" + std::to_string(plan.shard.index) + '/' + std::to_string(plan.shard.count) +
            '\n';
    for (const FunctionSetup& f : plan.functions)
        text += "function=" + f.name + ',' + std::to_string(f.dim) + ',' +
                (f.fstar ? ShortestText(*f.fstar) : "") + '\n';
    // Last, so that a complete folder's plan has no trace of it.
    if (plan.cancelledAfter)
        text += "cancelled=" + std::to_string(*plan.cancelledAfter) + '/' +
                std::to_string(plan.SliceJobs()) + '\n';
    return text;
}

ComparisonPlan ReadPlan(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error("Nepavyko perskaityti " + file.string());
    ComparisonPlan plan;
    std::string line;
    long number = 0;
    long cancelledLine = 0;
    std::size_t cancelledTotal = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            throw Malformed(file, number);
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        bool ok = true;
        if (key == "methods")
            plan.methods = Split(value, ',');
        else if (key == "runs")
            ok = ParseNumber(value, plan.runs) && plan.runs >= 1;
        else if (key == "budget")
            ok = ParseNumber(value, plan.budget);
        else if (key == "lt")
            ok = ParseNumber(value, plan.lt);
        else if (key == "points")
            plan.points = value == "1", ok = value == "0" || value == "1";
        else if (key == "shard") {
            try {
                plan.shard = ParseShard(value);
            } catch (const UsageError&) {
                ok = false;
            }
        } else if (key == "function") {
            const std::vector<std::string> fields = Split(value, ',');
            FunctionSetup f;
            ok = fields.size() == 3 && !fields[0].empty() && ParseNumber(fields[1], f.dim);
            if (ok && !fields[2].empty()) {
                double fstar = 0.0;
                ok = ParseNumber(fields[2], fstar);
                f.fstar = fstar;
            }
            f.name = ok ? fields[0] : "";
            plan.functions.push_back(std::move(f));
        } else if (key == "cancelled") {
            const std::vector<std::string> fields = Split(value, '/');
            std::size_t finished = 0;
            ok = fields.size() == 2 && ParseNumber(fields[0], finished) &&
                 ParseNumber(fields[1], cancelledTotal) && finished < cancelledTotal;
            plan.cancelledAfter = finished;
            cancelledLine = number;
        } else
            ok = false;
        if (!ok)
            throw Malformed(file, number);
    }
    // The total is the slice's, known only once every line is read.
    if (cancelledLine && cancelledTotal != plan.SliceJobs())
        throw Malformed(file, cancelledLine);
    return plan;
}

std::vector<RunRecord> ReadRuns(const std::filesystem::path& folder, bool points)
{
    std::vector<RunRecord> runs;
    std::vector<std::size_t> expected;  // trials of each run, as runs.csv gives them
    const auto open = [](const std::filesystem::path& file, const std::string& header) {
        auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
        std::string line;
        if (!*in || !std::getline(*in, line) || !line.starts_with(header))
            throw Error("Nepavyko perskaityti " + file.string());
        return in;
    };
    const auto runsFile = folder / "runs.csv";
    auto runsIn = open(runsFile, "method,function,dim,run,trials,final_best,final_gap,messages");
    std::string line;
    long number = 1;
    while (std::getline(*runsIn, line)) {
        ++number;
        const std::vector<std::string> cells = Split(line, ',');
        RunRecord run;
        int trials = 0;
        if (cells.size() != 8 || !ParseNumber(cells[2], run.job.dim) ||
            !ParseNumber(cells[3], run.job.run) || !ParseNumber(cells[4], trials) ||
            !ParseNumber(cells[7], run.messages) || trials < 0)
            throw Malformed(runsFile, number);
        run.job.method = cells[0];
        run.job.function = cells[1];
        runs.push_back(std::move(run));
        expected.push_back(std::size_t(trials));
    }

    // trials.csv holds the runs' trials in the same order.
    const auto trialsFile = folder / "trials.csv";
    auto trialsIn = open(trialsFile, "method,function,dim,run,trial,value,best");
    std::size_t current = 0;
    number = 1;
    while (std::getline(*trialsIn, line)) {
        ++number;
        const std::vector<std::string> cells = Split(line, ',');
        while (current < runs.size() && runs[current].values.size() == expected[current])
            ++current;
        if (current == runs.size() || cells.size() < 7)
            throw Malformed(trialsFile, number);
        RunRecord& run = runs[current];
        int dim = 0, r = 0, trial = -1;
        double value = 0.0, best = 0.0;
        if (cells[0] != run.job.method || cells[1] != run.job.function ||
            !ParseNumber(cells[2], dim) || dim != run.job.dim || !ParseNumber(cells[3], r) ||
            r != run.job.run || !ParseNumber(cells[4], trial) || trial != run.Trials() ||
            !ParseNumber(cells[5], value) || !ParseNumber(cells[6], best))
            throw Malformed(trialsFile, number);
        run.values.push_back(value);
        run.best.push_back(best);
        if (points) {
            for (int k = 0; k < dim; ++k) {
                double x = 0.0;
                if (7 + std::size_t(k) >= cells.size() || !ParseNumber(cells[7 + k], x))
                    throw Malformed(trialsFile, number);
                run.points.push_back(x);
            }
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].values.size() != expected[i])
            throw Malformed(trialsFile, number);
    return runs;
}

std::pair<ComparisonPlan, std::vector<RunRecord>> ReadFolder(const std::filesystem::path& folder)
{
    ComparisonPlan plan = ReadPlan(folder / kPlanFile);
    std::vector<RunRecord> runs = ReadRuns(folder, plan.points);
    for (RunRecord& run : runs) {
        run.job.budget = plan.budget;
        run.job.lt = plan.lt;
    }
    return {std::move(plan), std::move(runs)};
}

std::pair<ComparisonPlan, std::vector<RunRecord>>
MergeShards(const std::vector<std::filesystem::path>& folders)
{
    std::vector<ComparisonPlan> plans;
    for (const auto& folder : folders) {
        plans.push_back(ReadPlan(folder / kPlanFile));
        if (const auto finished = plans.back().cancelledAfter)
            throw Error(folder.string() + ": palyginimas nutrauktas, baigta " +
                        std::to_string(*finished) + " iš " +
                        std::to_string(plans.back().SliceJobs()) +
                        " darbų; nutrauktos dalies sujungti negalima");
    }
    ComparisonPlan whole = plans.front();
    whole.shard = {};
    const int count = plans.front().shard.count;
    std::vector<int> seen(std::size_t(count) + 1, 0);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (PlanWithoutShard(plans[i]) != PlanText(whole) || plans[i].shard.count != count)
            throw Error(folders[i].string() + ": kitas palyginimas nei " + folders[0].string());
        if (seen[plans[i].shard.index]++)
            throw Error(folders[i].string() + ": dalis " + std::to_string(plans[i].shard.index) +
                        '/' + std::to_string(count) + " pateikta du kartus");
    }
    for (int i = 1; i <= count; ++i)
        if (!seen[i])
            throw Error("Trūksta dalies " + std::to_string(i) + '/' + std::to_string(count));

    const std::vector<Job> jobs = whole.Jobs();
    std::vector<std::optional<RunRecord>> slots(jobs.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        std::vector<RunRecord> runs = ReadRuns(folders[i], whole.points);
        std::size_t next = 0;
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            if (!plans[i].shard.Holds(j))
                continue;
            if (next == runs.size() || runs[next].job.method != jobs[j].method ||
                runs[next].job.function != jobs[j].function || runs[next].job.dim != jobs[j].dim ||
                runs[next].job.run != jobs[j].run)
                throw Error(folders[i].string() + ": trūksta " + JobName(jobs[j]));
            runs[next].job = jobs[j];
            slots[j] = std::move(runs[next++]);
        }
        if (next != runs.size())
            throw Error(folders[i].string() + ": " + JobName(runs[next].job) +
                        " nepriklauso šiai daliai");
    }
    std::vector<RunRecord> records;
    for (std::optional<RunRecord>& slot : slots)
        records.push_back(std::move(*slot));
    return {std::move(whole), std::move(records)};
}

std::vector<OutputFile> FolderFiles(const ComparisonPlan& plan, const ComparisonResult& result)
{
    ComparisonPlan written = plan;
    written.cancelledAfter.reset();
    if (result.runs.size() < plan.SliceJobs())
        written.cancelledAfter = result.runs.size();
    std::vector<OutputFile> files = ComparisonFiles(result, plan.points);
    files.push_back({kPlanFile, [text = PlanText(written)](const TextSink& sink) { sink(text); }});
    return files;
}

}  // namespace sodrava::compare
