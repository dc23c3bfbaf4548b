#pragma once
#include <optional>
#include <string>
#include <vector>

#include "compare/Engine.h"
#include "compare/Results.h"
#include "params/ConfigFile.h"

namespace sodrava::compare {

// One function of a comparison at one number of variables, with the box its runs search.
struct FunctionSetup {
    std::string name;  // catalogue name, "formula" or "program"
    int dim = 0;
    std::vector<double> lower, upper;
    std::vector<double> initial;  // Exkor's initial point of run 0
    std::optional<double> fstar;
    int instance = 0;  // a BBOB function's instance, 0 for the others
    // The function's own keys ("FX", "FP", "FT") as the user's settings give them.
    std::vector<std::pair<std::string, std::string>> keys;
};

// The instances of COCO's current bbob suite: what a comparison runs when it is given none.
std::vector<int> DefaultBbobInstances();

// Catalogue functions on their own box (one setup per dim for those of any dimension, and per
// instance for the BBOB ones) with the box centre as initial point; "bbob" stands for the 24 BBOB
// functions; "formula" and "program" on the N, bounds, initial point and function keys of the
// user's settings. Throws FunctionError for an unknown name, ConversionError for a bound that is
// not a number.
std::vector<FunctionSetup> ResolveFunctions(const std::vector<std::string>& names,
                                            const std::vector<int>& dims, const ConfigFile& user,
                                            const std::vector<int>& instances = DefaultBbobInstances());

// The methods that names and groups ("system", "reference", "all") stand for, each once, in
// the order given; throws UsageError for any other name.
std::vector<Method> ExpandMethods(const std::vector<std::string>& names);

// The cross product in this order: function (and its dim and instance), method, run
// 0..runs-1; with budgetPerDim a run of N variables has budget * N trials.
std::vector<Job> JobList(const std::vector<FunctionSetup>& functions,
                         const std::vector<Method>& methods, int runs, int budget, int lt,
                         bool budgetPerDim = false);

// How the messages name a job: "mig1 formula N=3 run 0", or in other words for dim and run.
std::string JobName(const Job& job, const char* dim = " N=", const char* run = " run ");

// The settings of a job as the text of a "bkonfig.ini": a single run on it (the batch tool's
// --config) repeats the job's trials.
std::string JobSettingsText(const Job& job, const FunctionSetup& function);

// Refuses, before any job, settings that a method cannot take (SettingsError, FunctionError): the
// same reading and checks as the start of a single run, on run 0 of each method, function and dim.
void CheckJobLimits(const std::vector<JobInput>& inputs);

// The jobs with their settings; `setups` must hold every job's function.
std::vector<JobInput> JobInputs(const std::vector<Job>& jobs,
                                const std::vector<FunctionSetup>& setups);

}  // namespace sodrava::compare
