// What the P-algorithm and the reference methods find on catalogue functions with known minima,
// each run as the run start makes it (its own seed from the run's generator).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainFields.h"
#include "app/MethodTraits.h"
#include "functions/Catalogue.h"
#include "functions/ObjectiveFactory.h"
#include "support/RecordingView.h"

namespace sodrava::test {
namespace {

// One row of the table below. It holds only plain members, so the rows can be written as brace
// lists in the order method, function, budget, bound.
struct MinimumCase {
    Method method;
    const char* function;
    int IT;
    double gap;  // best - f* after the run, at most
};

// googletest finds this overload through the namespace of MinimumCase and uses it in failure
// messages. Without it a failing row would be shown as raw bytes.
void PrintTo(const MinimumCase& c, std::ostream* out)
{
    *out << TraitsOf(c.method).batchName << " on " << c.function;
}

class KnownMinimum : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(KnownMinimum, IsReachedWithinTheBudget)
{
    const MinimumCase& c = GetParam();
    // The result is dereferenced at once, so a name in the table has to be one that the catalogue
    // knows.
    const CatalogueFunction& function = *FindCatalogueFunction(c.function);
    const int N = function.AnyDimension() ? 3 : function.dimension;
    std::vector<double> lower, upper;
    for (int i = 0; i < N; ++i) {
        lower.push_back(function.BoxOf(i).lower);
        upper.push_back(function.BoxOf(i).upper);
    }
    // The run is built and started directly, not through StartRun, so the settings guard plays no
    // part. That is what lets the two-variable branin run with methods whose settings need N of at
    // least 3.
    RecordedRun run(c.IT, 10, lower, upper);
    const std::unique_ptr<RunObjective> objective = MakeRunObjective(FunctionSettings{c.function, {}, {}, 60.0}, N);
    // The context only borrows the objective. The unique_ptr has to stay alive until run() has
    // returned.
    run.context.objective = objective.get();
    TraitsOf(c.method).run(run.context, run.fields);
    // BestTrial is an index into Values. A negative one has to stop the test here, before it is
    // used as a subscript.
    ASSERT_GE(run.trace.BestTrial, 0);
    // The bound is one-sided. Branin's minimum is about 0.3979, so with a gap of 1e-2 a best value
    // up to about 0.4079 passes.
    const double gap = run.trace.Values[run.trace.BestTrial] - function.FStar(N);
    EXPECT_LE(gap, c.gap) << "after " << run.trace.TrialCount << " trials";
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnownMinimum,
    ::testing::Values(MinimumCase{Method::BayesP, "branin", 300, 1e-2},
                      MinimumCase{Method::BayesP, "hartmann3", 300, 5e-2},
                      MinimumCase{Method::BayesP, "six-hump-camel", 300, 1e-2},
                      MinimumCase{Method::NloptDirectL, "hartmann6", 2000, 1e-6},
                      MinimumCase{Method::NloptDirectL, "goldstein-price", 2000, 1e-6},
                      MinimumCase{Method::NloptCrs2, "shekel5", 2000, 1e-5},
                      MinimumCase{Method::NloptCrs2, "branin", 2000, 1e-8},
                      MinimumCase{Method::NloptMlslLds, "hartmann6", 2000, 1e-8},
                      MinimumCase{Method::NloptMlslLds, "shekel10", 2000, 1e-3},
                      MinimumCase{Method::NloptIsres, "branin", 2000, 1e-1},
                      MinimumCase{Method::NloptIsres, "hartmann3", 2000, 2e-2},
                      // From the initial point 0 of a run without settings.
                      MinimumCase{Method::NloptBobyqa, "rosenbrock", 2000, 1e-10},
                      MinimumCase{Method::NloptBobyqa, "goldstein-price", 2000, 1e-10},
                      MinimumCase{Method::PagmoCmaes, "hartmann3", 2000, 1e-5},
                      MinimumCase{Method::PagmoCmaes, "rosenbrock", 2000, 1e-5},
                      MinimumCase{Method::PagmoDe, "six-hump-camel", 2000, 1e-6},
                      MinimumCase{Method::PagmoDe, "branin", 2000, 1e-6},
                      MinimumCase{Method::PagmoPso, "branin", 2000, 1e-8},
                      MinimumCase{Method::PagmoPso, "hartmann6", 2000, 1e-4}),
    [](const auto& info) {
        // googletest takes only letters, digits and underscores in a parameter name, so
        // "six-hump-camel" becomes "six_hump_camel". The names must also differ, which holds as
        // long as no pair of method and function is listed twice.
        std::string name = std::string(TraitsOf(info.param.method).batchName) + "_" +
                           info.param.function;
        for (char& ch : name)
            ch = ch == '-' ? '_' : ch;
        return name;
    });

}  // namespace
}  // namespace sodrava::test
