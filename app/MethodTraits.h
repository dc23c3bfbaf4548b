#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sodrava {

enum class Method {
    Mig1, Exkor, Bayes, Lpmin,
    // The P-algorithm, alone and with a local phase, and the reference methods of NLopt and pagmo.
    BayesP, BayesPL,
    NloptDirectL, NloptCrs2, NloptMlslLds, NloptIsres, NloptBobyqa,
    PagmoCmaes, PagmoDe, PagmoPso,
};

struct RunContext;
struct MainFields;

// "system": the four methods of the system; "reference": Bayes-P, Bayes-PL and the library methods, the
// methods worth comparing them against.
enum class MethodGroup { System, Reference };

// What the results window repaints after a plot operation, in rising order of cost.
enum class Repaint { None, Projection, Window };

// The facts of one method, read by the run start, the batch tool, both views of a run and the
// benchmarks. A method is added with its row in MethodTable.cpp (and its value above).
struct MethodTraits {
    Method method;
    const char* name;       // in refusals and benchmark names: "LPmin"
    const char* caption;    // of its results window: "Isvedimas Lpmin"
    const char* batchName;  // the batch tool's --method value: "lpmin"
    // Trials a run is expected to make (the batch tool's progress bar).
    int (*expectedTrials)(int IT, int LT);
    // Refuses, before any allocation or trial, settings the method cannot take (SettingsError);
    // leastN: LeastVariables of the run's function.
    void (*checkSettings)(int IT, int LT, int N, int leastN);
    // The method over a context whose trace holds IT, N and the bounds; the view has begun.
    void (*run)(RunContext& context, MainFields& fields);
    double flatThreshold;    // of the value plot (Isvesk_Reiksme)
    Repaint pointRepaint;    // after Isvesk_XProj, at most once per screen refresh
    Repaint minimumRepaint;  // after Isvesk_Min_Reiksme, at once
    MethodGroup group = MethodGroup::System;
};

// Throws std::out_of_range for a value no row holds.
const MethodTraits& TraitsOf(Method method);
// Every method, in the order the batch tool lists them.
std::span<const MethodTraits> AllMethods();
// The method of a batch name, or null.
const MethodTraits* MethodOfBatchName(std::string_view name);
// Every batch name in table order, separated by "|" (the usage text's METHOD).
std::string BatchMethodNames();
// The methods a comparison's name stands for, in table order: a batch name, or a group,
// "system", "reference" or "all"; empty for any other name.
std::vector<Method> MethodsNamed(std::string_view name);

}  // namespace sodrava
