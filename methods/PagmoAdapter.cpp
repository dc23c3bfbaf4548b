#include "methods/PagmoAdapter.h"

#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/algorithms/de.hpp>
#include <pagmo/algorithms/pso.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>

#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "language/Tr.h"
#include "methods/LibraryTrials.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

// Thrown through pagmo when no further trial may be made.
struct TrialsOver {};

// The run's objective as a pagmo problem. pagmo copies problems freely; every copy evaluates
// through the same trials.
struct TrialProblem {
    LibraryTrials* trials = nullptr;
    pagmo::vector_double lower, upper;

    pagmo::vector_double fitness(const pagmo::vector_double& x) const
    {
        double value = 0.0;
        if (!trials->Evaluate(x.data(), value))
            throw TrialsOver{};
        return {value};
    }
    std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const { return {lower, upper}; }
};

pagmo::algorithm AlgorithmOf(PagmoMethod method, unsigned generations, unsigned seed)
{
    switch (method) {
    case PagmoMethod::Cmaes:
        return pagmo::algorithm(pagmo::cmaes(generations, -1, -1, -1, -1, 0.5, 1e-6, 1e-6, false,
                                             true, seed));
    case PagmoMethod::De:
        return pagmo::algorithm(pagmo::de(generations, 0.8, 0.9, 2u, 1e-6, 1e-6, seed));
    case PagmoMethod::Pso:
        return pagmo::algorithm(pagmo::pso(generations, 0.7298, 2.05, 2.05, 0.5, 5u, 2u, 4u, false,
                                           seed));
    }
    throw Error(Format(Tr("%1 klaida: %2"), "pagmo", Tr("nežinomas algoritmas")));
}

// pagmo's own text after "what: ", without the function and the source line it names first.
std::string Reason(const std::string& text)
{
    const std::size_t what = text.find("what: ");
    std::string reason = what == std::string::npos ? text : text.substr(what + 6);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

}  // namespace

int PagmoPopulation(PagmoMethod method, int N)
{
    switch (method) {
    case PagmoMethod::Cmaes: return 4 + static_cast<int>(std::floor(3.0 * std::log(N)));
    case PagmoMethod::De: return 10 * N;
    case PagmoMethod::Pso: return 20;
    }
    return 0;
}

void RunPagmo(RunContext& context, PagmoMethod method, int N, int IT, unsigned seed)
{
    LibraryTrials trials(context, N, IT, "pagmo");
    const int size = PagmoPopulation(method, N);
    // Enough generations for the whole budget; the budget ends the run.
    const auto generations = static_cast<unsigned>(IT / size + 2);
    try {
        pagmo::problem problem(TrialProblem{&trials, context.trace.Lower, context.trace.Upper});
        pagmo::population population(std::move(problem), static_cast<pagmo::population::size_type>(size),
                                     seed);
        AlgorithmOf(method, generations, seed + 1u).evolve(population);
    } catch (const TrialsOver&) {
    } catch (const std::exception& error) {
        trials.Finish();
        trials.Fail(Reason(error.what()));
    }
    trials.Finish();
}

}  // namespace sodrava
