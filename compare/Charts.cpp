/*
 * Builds the chart descriptions of a comparison from its runs, summary rows and ECDF points;
 * nothing is drawn here. The convergence chart groups runs through ByMethod, takes their gaps to
 * f* and plots quantiles per trial, while the box and ECDF charts rearrange figures already
 * computed. The ERT chart pools runs over the functions that ScaledFunctions picks and asks
 * ErtInterval for the error bars. Runs are matched to methods by batch name, which also selects
 * the style, and MethodTitle turns it into the shown name.
 */
#include "compare/Charts.h"

#include <algorithm>

#include "app/MethodTraits.h"
#include "charts/MethodStyle.h"
#include "compare/Bootstrap.h"
#include "compare/Statistics.h"
#include "compare/Summary.h"
#include "functions/Catalogue.h"
#include "functions/FunctionSettings.h"
#include "language/Tr.h"
#include "numerics/ShortestText.h"
#include "numerics/Gap.h"

namespace sodrava::compare {

namespace {

constexpr const char* kTrials = TrKey("Bandymai");
constexpr const char* kFloor = "0 (≤ 10⁻⁸)";  // as the decades beside it are written

// The runs of each method on one function and dim, methods in the order of their first run.
std::vector<std::pair<std::string, std::vector<const RunRecord*>>>
ByMethod(const std::vector<RunRecord>& runs, const std::string& function, int dim)
{
    // The pointers refer into runs, so that vector must stay alive and unchanged while the result
    // is used.
    std::vector<std::pair<std::string, std::vector<const RunRecord*>>> methods;
    for (const RunRecord& run : runs) {
        // Runs without trials are left out here, so each group has at least one run and each run
        // at least one best value; ConvergenceChart indexes and takes quantiles relying on this.
        if (run.job.function != function || run.job.dim != dim || run.best.empty())
            continue;
        auto it = std::find_if(methods.begin(), methods.end(),
                               [&](const auto& m) { return m.first == TraitsOf(run.job.method).batchName; });
        if (it == methods.end())
            it = methods.insert(methods.end(), {TraitsOf(run.job.method).batchName, {}});
        it->second.push_back(&run);
    }
    return methods;
}

std::string GapLabel(const Reference& reference, const std::string& what)
{
    return Format(reference.known ? Tr("%1: geriausia − f*") : Tr("%1: geriausia − geriausia žinoma"),
                  what);
}

std::string ReferenceNote(const Reference& reference)
{
    return (reference.known ? std::string("f* = ") : TrTool("geriausia žinoma = ")) +
           ShortestText(reference.fstar);
}

}  // namespace

// A name that the method table lacks is returned as it came, so a chart can still label it.
std::string MethodTitle(const std::string& method)
{
    const MethodTraits* traits = MethodOfBatchName(method);
    return traits ? traits->name : method;
}

std::string GroupTitle(const std::string& function, int dim)
{
    FunctionSettings settings;
    settings.name = function;
    std::string title = FunctionTitle(settings);
    if (title.empty())
        title = function;
    return dim > 0 ? title + " (" + std::to_string(dim) + ")" : title;
}

// The f* a run's gaps are measured from: its own instance's where the function has instances.
double FStarOf(const RunRecord& run, const Reference& reference)
{
    // Only a numbered instance asks the catalogue; instance 0, or a function not found there,
    // falls back to the shared reference. Instances may differ in their optimum, and measuring
    // them all from one f* would shift their gaps.
    if (run.job.instance > 0)
        if (const CatalogueFunction* f = FindCatalogueFunction(run.job.function))
            return f->FStar(run.job.dim, run.job.instance);
    return reference.fstar;
}

charts::Chart ConvergenceChart(const std::vector<RunRecord>& runs, const std::string& function,
                               int dim, const Reference& reference, charts::Scale gapScale)
{
    charts::Chart chart;
    chart.title = GroupTitle(function, dim);
    chart.x = {Tr(kTrials), charts::Scale::Log, {}, {}};
    chart.y = {GapLabel(reference, Tr("Tarpo mediana")), gapScale, {}, {}};
    // A zero gap has no logarithm, so the floor is labelled only on a log axis.
    if (gapScale == charts::Scale::Log)
        chart.floorLabel = kFloor;
    chart.note = ReferenceNote(reference);
    for (const auto& [method, group] : ByMethod(runs, function, dim)) {
        charts::Series series;
        series.style = charts::MethodStyle(method);
        std::size_t longest = 0, reached = 0;
        for (const RunRecord* run : group) {
            longest = std::max(longest, run->best.size());
            // A run counts as having got there when its final gap, taken from its own f*, is at or
            // below the chart's floor value; exact equality is not needed.
            reached += Gap(run->FinalBest(), FStarOf(*run, reference)) <= chart.floorValue ? 1 : 0;
        }
        series.name = Format(reference.known ? Tr("%1 — %2/%3 pasiekė f*")
                                             : Tr("%1 — %2/%3 pasiekė geriausią žinomą"),
                             MethodTitle(method), reached, group.size());
        std::vector<double> gaps(group.size());
        // t counts trials from 1 while best is indexed from 0. A run of 3 trials reads best[2] at
        // t = 5, so every run of the group contributes to every point and the quantiles do not
        // jump because a short run has dropped out.
        for (std::size_t t = 1; t <= longest; ++t) {
            for (std::size_t r = 0; r < gaps.size(); ++r) {
                const std::vector<double>& best = group[r]->best;
                gaps[r] = Gap(best[std::min(t, best.size()) - 1], FStarOf(*group[r], reference));
            }
            series.x.push_back(double(t));
            series.y.push_back(*Quantile(gaps, 0.5));
            series.low.push_back(*Quantile(gaps, 0.25));
            series.high.push_back(*Quantile(gaps, 0.75));
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

charts::Chart EcdfChart(const std::vector<EcdfPoint>& ecdf, const std::string& function, int dim)
{
    charts::Chart chart;
    chart.title = function == "all" ? Tr("Visos funkcijos") : GroupTitle(function, dim);
    chart.x = {Tr(kTrials), charts::Scale::Log, {}, {}};
    // A little room at both ends: fractions of 0 and 1 stay off the frame.
    chart.y = {Tr("Pasiektų (paleidimo, tikslo) porų dalis"), charts::Scale::Linear, -0.03, 1.03};
    // Both function and dim must match. Points keep the order of ecdf, which therefore has to list
    // each method's budgets rising for the line to run left to right.
    for (const EcdfPoint& point : ecdf) {
        if (point.function != function || point.dim != dim)
            continue;
        const std::string name = MethodTitle(point.method);
        auto it = std::find_if(chart.series.begin(), chart.series.end(),
                               [&](const charts::Series& s) { return s.name == name; });
        if (it == chart.series.end()) {
            it = chart.series.insert(chart.series.end(), charts::Series{});
            it->name = name;
            it->style = charts::MethodStyle(point.method);
        }
        it->x.push_back(double(point.budget));
        it->y.push_back(point.fraction);
    }
    return chart;
}

charts::Chart ConvergenceChart(const ComparisonResult& result, const std::string& function, int dim,
                               const Reference& reference, charts::Scale gapScale)
{
    std::vector<RunRecord> runs;
    // One buffer serves all the calls of WithTrials; push_back stores a separate record, so
    // reusing the buffer leaves those already stored as they are.
    RunRecord loaded;
    for (const RunRecord& run : result.runs)
        if (run.job.function == function && run.job.dim == dim && run.Trials() > 0)
            runs.push_back(WithTrials(result, run, loaded));
    return ConvergenceChart(runs, function, dim, reference, gapScale);
}

charts::Chart FixedBudgetChart(const ComparisonResult& result, const std::string& function, int dim)
{
    charts::Chart chart;
    chart.x = {"", charts::Scale::Category, {}, {}};
    chart.floorLabel = kFloor;
    // Reference and budget are gathered from the matching rows, so the title, y label and note can
    // only be written after the loop. The last matching row's reference and the largest budget
    // win; with no match the budget is 0 and there are no boxes.
    Reference reference;
    int budget = 0;
    for (const SummaryRow& row : result.summary)
        if (row.function == function && row.dim == dim) {
            reference = row.reference;
            budget = std::max(budget, row.budget);
            chart.boxes.push_back({MethodTitle(row.method), charts::MethodStyle(row.method),
                                   row.gapBest, row.gapQ1, row.gapMedian, row.gapQ3, row.gapWorst});
        }
    // Lithuanian keeps one form here; English counts.
    chart.title = Format(TrN(budget, "%1, po %2 bandymų", "%1, po %2 bandymų", "%1, po %2 bandymų"),
                         GroupTitle(function, dim), budget);
    chart.y = {GapLabel(reference, Tr("Galutinis tarpas")), charts::Scale::Log, {}, {}};
    chart.note = ReferenceNote(reference);
    return chart;
}

namespace {

// Each function with its dims, in the order of their first runs.
std::vector<std::pair<std::string, std::vector<int>>> FunctionDims(const std::vector<RunRecord>& runs)
{
    std::vector<std::pair<std::string, std::vector<int>>> functions;
    for (const RunRecord& run : runs) {
        // A linear search rather than a sorted map, because the order of first appearance must
        // survive into the names in the ERT chart's title.
        auto it = std::find_if(functions.begin(), functions.end(),
                               [&](const auto& f) { return f.first == run.job.function; });
        if (it == functions.end())
            it = functions.insert(functions.end(), {run.job.function, {}});
        if (std::find(it->second.begin(), it->second.end(), run.job.dim) == it->second.end())
            it->second.push_back(run.job.dim);
    }
    return functions;
}

}  // namespace

std::vector<std::string> ScaledFunctions(const std::vector<RunRecord>& runs)
{
    std::vector<std::string> functions;
    for (const auto& [function, dims] : FunctionDims(runs))
        if (dims.size() > 1)
            functions.push_back(function);
    return functions;
}

// The union over the scaled functions: with A at 2 and 5, B at 10 and 2, and C only at 3, the
// result is 2, 5, 10.
std::vector<int> ScaledDims(const std::vector<RunRecord>& runs)
{
    std::vector<int> all;
    for (const auto& [function, dims] : FunctionDims(runs))
        if (dims.size() > 1)
            for (int dim : dims)
                if (std::find(all.begin(), all.end(), dim) == all.end())
                    all.push_back(dim);
    std::sort(all.begin(), all.end());
    return all;
}

charts::Chart ErtDimensionChart(const ComparisonResult& result, int target)
{
    // The target has to be 0, 1 or 2, as it indexes the summary's targets directly. Its text below
    // is also part of the key that seeds the bootstrap, so changing the spelling, even the minus
    // sign, changes the error bars.
    const int k = kSummaryTargets[target];
    const std::string targetText = target == 0 ? "1e−2" : target == 1 ? "1e−4" : "1e−6";
    charts::Chart chart;
    const std::vector<std::string> functions = ScaledFunctions(result.runs);
    std::string names;
    for (const std::string& function : functions)
        names += (names.empty() ? "" : ", ") + function;
    chart.title = Format(Tr("ERT(%1) pagal dimensiją: %2"), targetText, names);
    chart.x = {Tr("Dimensija N"), charts::Scale::Log, {}, {}};
    chart.y = {Tr("ERT (bandymai)"), charts::Scale::Log, {}, {}};
    std::vector<std::string> methods;
    for (const SummaryRow& row : result.summary)
        if (std::find(methods.begin(), methods.end(), row.method) == methods.end())
            methods.push_back(row.method);
    for (const std::string& method : methods) {
        charts::Series series;
        series.name = MethodTitle(method);
        series.style = charts::MethodStyle(method);
        series.markerAtEachPoint = true;
        for (int dim : ScaledDims(result.runs)) {
            std::vector<Runtime> runtimes;
            // Indexed because RuntimeOf takes the run's place in result.runs. Runs of all scaled
            // functions at this dim go into one pool, giving one ERT per method and dim rather
            // than one per function.
            for (std::size_t i = 0; i < result.runs.size(); ++i) {
                const RunRecord& run = result.runs[i];
                if (TraitsOf(run.job.method).batchName == method && run.job.dim == dim &&
                    run.Trials() > 0 &&
                    std::find(functions.begin(), functions.end(), run.job.function) !=
                        functions.end())
                    runtimes.push_back(RuntimeOf(result, i, k));
            }
            // A method not run at this dim gets no point there, so x may differ between series.
            if (runtimes.empty())
                continue;
            // For lpmin at N = 2 and target 1 the key is lpmin/all/2/1e−4, so a point's random
            // sequence does not depend on which other methods and dims are present.
            const Interval interval =
                ErtInterval(runtimes, method + "/all/" + std::to_string(dim) + "/" + targetText);
            series.x.push_back(dim);
            series.y.push_back(ExpectedRunningTime(runtimes));
            series.errorLow.push_back(interval.low);
            series.errorHigh.push_back(interval.high);
        }
        chart.series.push_back(std::move(series));
    }
    return chart;
}

}  // namespace sodrava::compare
