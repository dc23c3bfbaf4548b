/*
 * Turns run records and runtime distribution points into chart models of one curve per method.
 * Both builders pick the entries of one function and dimension and let CurveOf find or create the
 * method's curve, so curves stand in the order in which methods first appear. ConvergenceChart
 * then computes quartiles of the gap over a method's runs, while EcdfChart copies its points as
 * they come.
 */
#include "compare/window/ComparisonCharts.h"

#include <algorithm>

#include "app/MethodTraits.h"
#include "compare/Statistics.h"
#include "functions/Catalogue.h"

namespace sodrava {

namespace {

// The method as its menu names it ("LPmin" for "lpmin").
std::string MethodTitle(const std::string& method)
{
    // A batch name that no method has is shown as it is.
    const MethodTraits* traits = MethodOfBatchName(method);
    return traits ? traits->name : method;
}

// Finds the method's curve by its shown title or appends an empty one. The reference holds only
// until the next append, which may move the vector's elements.
ChartCurve& CurveOf(std::vector<ChartCurve>& curves, const std::string& batchName)
{
    const std::string method = MethodTitle(batchName);
    const auto found = std::find_if(curves.begin(), curves.end(),
                                    [&](const ChartCurve& c) { return c.method == method; });
    if (found != curves.end())
        return *found;
    curves.push_back({method, {}, {}, {}, {}});
    return curves.back();
}

std::string Title(const std::string& function, int dim)
{
    // Dimension 0 stands for no single dimension and leaves the title bare; 5 gives "name (N =
    // 5)".
    return dim > 0 ? function + " (N = " + std::to_string(dim) + ")" : function;
}

}  // namespace

ChartModel ConvergenceChart(const std::vector<compare::RunRecord>& runs,
                            const std::string& function, int dim,
                            const compare::Reference& reference)
{
    ChartModel model;
    model.title = Title(function, dim);
    model.yTitle = "Tarpo mediana: geriausia − f*";
    model.yScale = ValueScale::LogGap;
    model.reference = ChartReference{reference.fstar, reference.known};

    // Runs grouped by method, parallel to model.curves: a curve just appended gets its group here,
    // so the curve's position also finds its runs.
    std::vector<std::vector<const compare::RunRecord*>> byMethod;
    for (const compare::RunRecord& run : runs) {
        // Runs without trials are left out, so each group has a run and each run a value. The
        // index best.size() - 1 and the dereferenced quantiles below rely on that.
        if (run.job.function != function || run.job.dim != dim || run.best.empty())
            continue;
        const std::size_t before = model.curves.size();
        ChartCurve& curve = CurveOf(model.curves, TraitsOf(run.job.method).batchName);
        if (model.curves.size() > before)
            byMethod.emplace_back();
        byMethod[std::size_t(&curve - model.curves.data())].push_back(&run);
    }
    for (std::size_t m = 0; m < model.curves.size(); ++m) {
        ChartCurve& curve = model.curves[m];
        std::size_t longest = 0;
        for (const compare::RunRecord* run : byMethod[m])
            longest = std::max(longest, run->best.size());
        std::vector<double> gaps(byMethod[m].size());
        for (std::size_t t = 1; t <= longest; ++t) {
            for (std::size_t r = 0; r < gaps.size(); ++r) {
                const std::vector<double>& best = byMethod[m][r]->best;
                // With runs of 3 and 5 trials, at t = 4 the first gives best[2], its last value,
                // and the second best[3].
                gaps[r] = Gap(best[std::min(t, best.size()) - 1], reference.fstar);
            }
            curve.x.push_back(double(t));
            curve.y.push_back(*compare::Quantile(gaps, 0.5));
            curve.low.push_back(*compare::Quantile(gaps, 0.25));
            curve.high.push_back(*compare::Quantile(gaps, 0.75));
        }
    }
    return model;
}

ChartModel EcdfChart(const std::vector<compare::EcdfPoint>& ecdf, const std::string& function,
                     int dim)
{
    ChartModel model;
    model.title = function == "all" ? "Visos funkcijos" : Title(function, dim);
    model.yTitle = "Pasiektų (paleidimo, tikslo) porų dalis";
    model.yScale = ValueScale::Fraction;
    for (const compare::EcdfPoint& point : ecdf) {
        if (point.function != function || point.dim != dim)
            continue;
        ChartCurve& curve = CurveOf(model.curves, point.method);
        curve.x.push_back(double(point.budget));
        curve.y.push_back(point.fraction);
    }
    return model;
}

}  // namespace sodrava
