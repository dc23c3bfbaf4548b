#pragma once
#include <cstddef>

// Between the core and the small library that holds pagmo: plain C types only, so that the core
// links no pagmo and the library is opened only when a pagmo method runs.
extern "C" {

struct SodravaPagmoRun {
    int algorithm;  // a PagmoMethod
    int dimension;
    unsigned population;
    unsigned generations;
    unsigned seed;  // the population's; the algorithm's is seed + 1
    const double* lower;
    const double* upper;
    void* trials;
    // The value of the next trial at x; 0 when no further trial may be made. Never throws.
    int (*evaluate)(void* trials, const double* x, double* value);
    char* reason;  // pagmo's text when it fails, cut to reasonSize - 1 chars
    std::size_t reasonSize;
};

// 0 when the run ended (its trials spent or refused), 1 when pagmo failed with `reason`.
__attribute__((visibility("default"))) int sodrava_pagmo_evolve(SodravaPagmoRun* run);

}  // extern "C"

namespace sodrava {

// The pagmo algorithms offered as reference methods, each on one population with the library's
// default parameters: CMA-ES (population 4 + floor(3 ln N), kept in the box by the library),
// differential evolution (population 10 N) and particle swarm optimisation (population 20).
enum class PagmoMethod { Cmaes, De, Pso };

// Installed beside the programs.
inline constexpr const char* kPagmoPluginFile = "libsodrava-pagmo.so";

}  // namespace sodrava
