/*
 * Runs CMA-ES, differential evolution or particle swarm from pagmo on an objective reached through
 * a callback. The evolved population is discarded, so results leave only through the trials the
 * callback receives. When the callback refuses a trial, an exception crosses pagmo and counts as a
 * normal end; other errors become a return code and a text.
 */
#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/cmaes.hpp>
#include <pagmo/algorithms/de.hpp>
#include <pagmo/algorithms/pso.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "methods/PagmoPlugin.h"

namespace {

using sodrava::PagmoMethod;

// Thrown through pagmo when no further trial may be made.
struct TrialsOver {};

// The run's objective as a pagmo problem. pagmo copies problems freely; every copy evaluates
// through the same trials.
struct TrialProblem {
    // Null by default because pagmo requires a default-constructible problem. Copies share the
    // pointer, so the run must outlive the evolution.
    const SodravaPagmoRun* run = nullptr;
    pagmo::vector_double lower, upper;

    pagmo::vector_double fitness(const pagmo::vector_double& x) const
    {
        double value = 0.0;
        // On 0 the value is dropped and the throw unwinds whichever pagmo step asked for it.
        if (run->evaluate(run->trials, x.data(), &value) == 0)
            throw TrialsOver{};
        return {value};
    }
    std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const { return {lower, upper}; }
};

// Each argument by its name: pagmo's defaults, except that CMA-ES is kept in the box.
pagmo::algorithm AlgorithmOf(PagmoMethod method, unsigned generations, unsigned seed)
{
    switch (method) {
    case PagmoMethod::Cmaes: {
        const double cc = -1, cs = -1, c1 = -1, cmu = -1;  // pagmo's own choice for the size
        const double sigma0 = 0.5, ftol = 1e-6, xtol = 1e-6;
        const bool memory = false, forceBounds = true;
        return pagmo::algorithm(
            pagmo::cmaes(generations, cc, cs, c1, cmu, sigma0, ftol, xtol, memory, forceBounds, seed));
    }
    case PagmoMethod::De: {
        const double F = 0.8, CR = 0.9, ftol = 1e-6, xtol = 1e-6;
        const unsigned variant = 2u;  // rand/1/exp
        return pagmo::algorithm(pagmo::de(generations, F, CR, variant, ftol, xtol, seed));
    }
    case PagmoMethod::Pso: {
        const double omega = 0.7298, eta1 = 2.05, eta2 = 2.05, maxVelocity = 0.5;
        const unsigned variant = 5u, neighbourhoodType = 2u, neighbourhoodParam = 4u;
        const bool memory = false;
        return pagmo::algorithm(pagmo::pso(generations, omega, eta1, eta2, maxVelocity, variant,
                                           neighbourhoodType, neighbourhoodParam, memory, seed));
    }
    }
    throw std::invalid_argument("nežinomas algoritmas");
}

}  // namespace

extern "C" int sodrava_pagmo_evolve(SodravaPagmoRun* run)
{
    try {
        const std::size_t n = static_cast<std::size_t>(run->dimension);
        pagmo::problem problem(TrialProblem{run, pagmo::vector_double(run->lower, run->lower + n),
                                            pagmo::vector_double(run->upper, run->upper + n)});
        // Constructing the population already evaluates its individuals, so trials are spent, and
        // may run out, before an algorithm is chosen.
        pagmo::population population(std::move(problem),
                                     static_cast<pagmo::population::size_type>(run->population),
                                     run->seed);
        // One above the population's seed, so the algorithm does not replay the random numbers
        // that placed the individuals.
        AlgorithmOf(static_cast<PagmoMethod>(run->algorithm), run->generations, run->seed + 1u)
            .evolve(population);
    } catch (const TrialsOver&) {
    } catch (const std::exception& error) {
        if (run->reasonSize > 0) {
            // strncpy leaves a longer text unterminated, hence the explicit end: a reasonSize of 8
            // keeps seven characters and the NUL.
            std::strncpy(run->reason, error.what(), run->reasonSize - 1);
            run->reason[run->reasonSize - 1] = '\0';
        }
        return 1;
    }
    return 0;
}
