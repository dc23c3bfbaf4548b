#include "compare/CocoFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>
#include <string>

#include "app/MethodTraits.h"
#include "functions/Catalogue.h"
#include "numerics/Gap.h"

namespace sodrava::compare {

namespace {

// COCO's logger writes these for a value that is not a number or infinite.
constexpr double kLoggedNan = 2e21;
constexpr double kLoggedInfinite = 3e21;
constexpr int kTargetsPerDecade = 100;
constexpr double kTargetPrecision = 1e-8;
constexpr int kEvaluationsPerDecade = 20;
constexpr int kBaseEvaluations[] = {1, 2, 5};

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A line of the data files: evaluations, constraint evaluations (none), best - f*, the value,
// the best value, then the point while there are fewer than 22 variables.
std::string DataLine(int evaluations, double best, double fstar, double value,
                     const double* point, int dim)
{
    std::string line = std::to_string(evaluations) + " 0 " + Format("%+10.9e", best - fstar) +
                       ' ' + Format("%+10.9e", value) + ' ' + Format("%+10.9e", best);
    if (point && dim < 22)
        for (int i = 0; i < dim; ++i)
            line += ' ' + Format("%+5.4e", point[i]);
    return line + '\n';
}

std::string DataHeader(double fstar)
{
    return "% f evaluations | g evaluations | best noise-free fitness - Fopt (" +
           Format("%13.12e", fstar) +
           ") + sum g_i+ | measured fitness | best measured fitness or single-digit g-values | "
           "x1 | x2...\n";
}

// Whether best - f* has reached another of the targets 10^(k/100): its exponent changed.
class TargetTrigger {
public:
    bool Reached(double gap)
    {
        double value = gap;
        int sign = 1;
        if (std::fabs(gap) < kTargetPrecision)
            value = kTargetPrecision;
        else if (gap < 0) {
            value = -gap;
            sign = -1;
        }
        const int exponent = static_cast<int>(std::ceil(std::log10(value) * kTargetsPerDecade));
        const int last = first_ ? exponent + sign : exponent_;
        first_ = false;
        exponent_ = exponent;
        return exponent != last;
    }

private:
    bool first_ = true;
    int exponent_ = 0;
};

// Whether an evaluation count is one the logger writes whatever the value: 10^(k/20) rounded
// down, or N·{1,2,5}·10^k.
class EvaluationTrigger {
public:
    explicit EvaluationTrigger(int dim) : dim_(dim), second_(dim * kBaseEvaluations[0]) {}

    bool Reached(long evaluations)
    {
        bool reached = false;
        if (evaluations == first_) {
            while (Power(exponent1_) <= first_)
                ++exponent1_;
            first_ = Power(exponent1_);
            reached = true;
        }
        if (evaluations == second_) {
            if (++base_ == std::size(kBaseEvaluations)) {
                base_ = 0;
                ++exponent2_;
            }
            second_ = static_cast<long>(std::pow(10, double(exponent2_)) * double(dim_) *
                                        double(kBaseEvaluations[base_]));
            reached = true;
        }
        return reached;
    }

private:
    static long Power(int exponent)
    {
        return static_cast<long>(std::floor(std::pow(10, double(exponent) / kEvaluationsPerDecade)));
    }

    int dim_;
    long first_ = 1;
    int exponent1_ = 0;
    long second_;
    std::size_t base_ = 0;
    int exponent2_ = 0;
};

struct LoggedRun {
    const RunRecord* run;
    double fstar;
};

// The .dat and .tdat lines of one run (each when asked for), as the logger writes them while the
// run evaluates; returns the final best - f* as those lines log it (a value that is not finite
// written as COCO does).
double LogRun(const RunRecord& run, double fstar, bool points, std::string* dat, std::string* tdat)
{
    const int dim = run.job.dim;
    if (dat)
        *dat += DataHeader(fstar);
    if (tdat)
        *tdat += DataHeader(fstar);
    TargetTrigger targets;
    EvaluationTrigger evaluations(dim);
    double best = std::numeric_limits<double>::infinity();
    int bestTrial = 0;
    bool lastWritten = false;
    const auto point = [&](int t) {
        return points && run.points.size() == run.values.size() * std::size_t(dim)
                   ? &run.points[std::size_t(t) * dim]
                   : nullptr;
    };
    for (int t = 0; t < run.Trials(); ++t) {
        double value = run.values[t];
        if (std::isnan(value))
            value = kLoggedNan;
        else if (std::isinf(value))
            value = kLoggedInfinite;
        const double atLeastFStar = std::max(value, fstar);
        if (t == 0 || atLeastFStar < best) {
            best = atLeastFStar;
            bestTrial = t;
            // The first evaluation is written without asking the targets, as COCO does.
            if (dat && (t == 0 || targets.Reached(best - fstar)))
                *dat += DataLine(t + 1, best, fstar, value, point(t), dim);
        }
        if (tdat) {
            lastWritten = evaluations.Reached(t + 1);
            if (lastWritten)
                *tdat += DataLine(t + 1, best, fstar, value, point(t), dim);
        }
    }
    if (tdat && !lastWritten && run.Trials() > 0)
        *tdat += DataLine(run.Trials(), best, fstar, best, point(bestTrial), dim);
    return best - fstar;
}

// COCO's number of a BBOB function, 0 for another.
int BbobNumber(const std::string& name)
{
    const CatalogueFunction* f = FindCatalogueFunction(name);
    return f ? f->bbob : 0;
}

}  // namespace

std::vector<OutputFile> CocoFiles(const ComparisonResult& result, bool points)
{
    // The runs of each method on each BBOB function in each dimension, in job order.
    std::vector<Method> methods;
    std::map<std::tuple<std::size_t, int, int>, std::vector<LoggedRun>> groups;
    std::vector<int> firstInstance;
    for (std::size_t i = 0; i < result.runs.size(); ++i) {
        const RunRecord& run = result.runs[i];
        const int f = BbobNumber(run.job.function);
        if (f == 0 || run.Trials() == 0)
            continue;
        const auto found = std::find(methods.begin(), methods.end(), run.job.method);
        const std::size_t m = static_cast<std::size_t>(found - methods.begin());
        if (found == methods.end()) {
            methods.push_back(run.job.method);
            firstInstance.push_back(run.job.instance);
        }
        groups[{m, f, run.job.dim}].push_back({&run, result.references[i].fstar});
    }
    // Each file reads its runs' trials as it is written, one run at a time.
    struct InfoBlock {
        std::string header;
        std::vector<LoggedRun> runs;
    };
    std::vector<OutputFile> files;
    std::vector<InfoBlock> info;
    for (auto group = groups.begin(); group != groups.end(); ++group) {
        const auto [m, f, dim] = group->first;
        const std::vector<LoggedRun>& runs = group->second;
        const std::string method = TraitsOf(methods[m]).batchName;
        const std::filesystem::path folder = std::filesystem::path(kCocoFolder) / method;
        const std::string id = "f" + std::to_string(f);
        const std::string instance = "_i" + std::to_string(firstInstance[m]);
        const std::string data =
            "data_" + id + "/bbobexp_" + id + "_DIM" + std::to_string(dim) + instance;
        info.push_back({std::string(info.empty() ? "" : "\n") + "suite = 'bbob', funcId = " +
                            std::to_string(f) + ", DIM = " + std::to_string(dim) +
                            ", Precision = 1.000e-08, algId = '" + method +
                            "', coco_version = 'sodrava', logger = 'bbob', data_format = "
                            "'bbob-new2'\n%\n" +
                            data + ".dat",
                        runs});
        for (const bool trend : {false, true})
            files.push_back({folder / (data + (trend ? ".tdat" : ".dat")),
                             [&result, runs, points, trend](const TextSink& sink) {
                                 RunRecord loaded;
                                 for (const LoggedRun& run : runs) {
                                     std::string text;
                                     LogRun(WithTrials(result, *run.run, loaded), run.fstar, points,
                                            trend ? nullptr : &text, trend ? &text : nullptr);
                                     sink(text);
                                 }
                             }});
        std::string rdat;
        for (const LoggedRun& run : runs)
            rdat += DataHeader(run.fstar);
        files.push_back({folder / (data + ".rdat"),
                         [rdat = std::move(rdat)](const TextSink& sink) { sink(rdat); }});
        // The function's last dimension closes its .info file.
        const auto next = std::next(group);
        if (next == groups.end() || std::get<0>(next->first) != m || std::get<1>(next->first) != f) {
            files.push_back(
                {folder / ("bbobexp_" + id + instance + ".info"),
                 [&result, blocks = std::move(info)](const TextSink& sink) {
                     std::string text;
                     RunRecord loaded;
                     for (const InfoBlock& block : blocks) {
                         text += block.header;
                         for (const LoggedRun& run : block.runs) {
                             const RunRecord& full = WithTrials(result, *run.run, loaded);
                             const double gap = LogRun(full, run.fstar, false, nullptr, nullptr);
                             text += ", " + std::to_string(full.job.instance) + ':' +
                                     std::to_string(full.Trials()) + '|' + Format("%.1e", gap);
                         }
                     }
                     sink(text);
                 }});
            info = {};
        }
    }
    return files;
}

}  // namespace sodrava::compare
