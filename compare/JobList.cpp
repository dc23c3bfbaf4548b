/*
 * Turns the names, numbers of variables and settings a comparison is asked for into the list of
 * jobs it runs. ResolveFunctions and ExpandMethods feed JobList, which crosses their results;
 * JobInputs then finds each job's setup again and writes it out as settings text. That text is
 * what CheckJobLimits parses back, so a setting missing from it is missing from the check too.
 * Nothing here keeps state between calls: the setups passed to JobInputs have to be those the jobs
 * were made from.
 */
#include "compare/JobList.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "language/Tr.h"
#include "numerics/ShortestText.h"
#include "app/MethodTraits.h"
#include "app/RunStart.h"
#include "functions/Catalogue.h"
#include "functions/FunctionSettings.h"
#include "functions/ObjectiveFactory.h"
#include "functions/ProgramObjective.h"
#include "compare/Options.h"

namespace sodrava::compare {

namespace {

// Instance 0 means that the function has none, and the settings then keep their own default. The
// box is asked for variable by variable, as its sides may differ; a side from -5 to 5 starts at 0.
FunctionSetup CatalogueSetup(const CatalogueFunction& f, int dim, int instance = 0)
{
    FunctionSetup setup;
    setup.name = std::string(f.name);
    setup.dim = dim;
    for (int i = 0; i < dim; ++i) {
        const Interval box = f.BoxOf(i);
        setup.lower.push_back(box.lower);
        setup.upper.push_back(box.upper);
        setup.initial.push_back((box.lower + box.upper) / 2);
    }
    FunctionSettings settings;
    settings.name = setup.name;
    // Set in both places: the known minimum is looked up for this instance, and the setup carries
    // it on to the job's "FI" line.
    if (instance > 0)
        settings.instance = setup.instance = instance;
    setup.fstar = KnownMinimum(settings, dim);
    return setup;
}

// One setup from the user's file, with N = 3, bounds 0 and 1 and initial point 0 where a key is
// absent.
FunctionSetup UserSetup(const std::string& name, const ConfigFile& user)
{
    FunctionSetup setup;
    setup.name = name;
    setup.dim = user.ReadInteger("N", 3);
    // The limits refuse such an N before any job; its bounds would be billions of reads first.
    for (int i = 1; i <= setup.dim && i <= kMaxVariables; ++i) {
        // The keys count from 1 and the vectors from 0: "XZ1" is lower[0].
        setup.lower.push_back(user.ReadReal("XZ" + std::to_string(i), "0"));
        setup.upper.push_back(user.ReadReal("XV" + std::to_string(i), "1"));
        setup.initial.push_back(user.ReadReal("XP" + std::to_string(i), "0"));
    }
    // An empty value counts as absent, so the key is left out of the job's text as well.
    for (const char* key : {"FX", "FP", "FT"}) {
        const std::string value = user.ReadText(key, "");
        if (!value.empty())
            setup.keys.emplace_back(key, value);
    }
    // Refused here, its message names the user's file rather than a job's.
    if (name == kProgramName)
        user.ReadReal("FT", "60");
    return setup;
}

}  // namespace

std::vector<int> DefaultBbobInstances() { return {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110}; }

std::vector<FunctionSetup> ResolveFunctions(const std::vector<std::string>& names,
                                            const std::vector<int>& dims, const ConfigFile& user,
                                            const std::vector<int>& instances)
{
    // The group is expanded where it stands, so the order of the names is kept. A function named
    // both alone and through "bbob" is not merged: it gets its setups twice.
    std::vector<std::string> expanded;
    for (const std::string& name : names)
        if (name == "bbob") {
            for (const CatalogueFunction& f : Catalogue())
                if (f.Bbob())
                    expanded.emplace_back(f.name);
        } else
            expanded.push_back(name);
    std::vector<FunctionSetup> setups;
    for (const std::string& name : expanded) {
        if (const CatalogueFunction* f = FindCatalogueFunction(name)) {
            // With dims 2 and 5 and instances 1, 2 and 3, a BBOB function gives 6 setups, another
            // function of any dimension gives 2, and one of fixed dimension gives 1 on its own
            // dimension, whatever dims holds.
            if (f->Bbob())
                for (int dim : dims)
                    for (int instance : instances)
                        setups.push_back(CatalogueSetup(*f, dim, instance));
            else if (f->AnyDimension())
                for (int dim : dims)
                    setups.push_back(CatalogueSetup(*f, dim));
            else
                setups.push_back(CatalogueSetup(*f, f->dimension));
        } else if (name == kFormulaName || name == kProgramName) {
            // One setup only: dims and instances have no say here, as N comes from the user's
            // file.
            setups.push_back(UserSetup(name, user));
        } else {
            // The factory's refusal names the function and lists the valid names.
            FunctionSettings settings;
            settings.name = name;
            // Called for its exception; the objective itself is not used. The throw after it keeps
            // an unknown name from passing if this call returns.
            MakeRunObjective(settings, 3);
            throw FunctionError(Format(Tr("Nežinoma funkcija %1"), name));
        }
    }
    return setups;
}

std::vector<Method> ExpandMethods(const std::vector<std::string>& names)
{
    // A method that comes up again, by its name or through a group, keeps its first place. The
    // linear search preserves that order, which a sorted set would lose.
    std::vector<Method> methods;
    for (const std::string& name : names) {
        const std::vector<Method> named = MethodsNamed(name);
        if (named.empty())
            throw UsageError(Format(TrTool("nežinomas metodas '%1'; metodai: %2 arba system, "
                                           "reference, all"),
                                    name, BatchMethodNames()));
        for (const Method method : named)
            if (std::find(methods.begin(), methods.end(), method) == methods.end())
                methods.push_back(method);
    }
    return methods;
}

std::vector<Job> JobList(const std::vector<FunctionSetup>& functions,
                         const std::vector<Method>& methods, int runs, int budget, int lt,
                         bool budgetPerDim)
{
    // Runs vary fastest, then methods, then functions: with 3 methods and 10 runs, function 1,
    // method 2, run 4 is at (1 * 3 + 2) * 10 + 4 = 54.
    std::vector<Job> jobs;
    for (const FunctionSetup& f : functions)
        for (const Method method : methods)
            for (int r = 0; r < runs; ++r)
                jobs.push_back(
                    {method, f.name, f.dim, r, budgetPerDim ? budget * f.dim : budget, lt, f.instance});
    return jobs;
}

std::string JobName(const Job& job, const char* dim, const char* run)
{
    return TraitsOf(job.method).batchName + (' ' + job.function) +
           (job.instance > 0 ? " instance " + std::to_string(job.instance) : "") + dim +
           std::to_string(job.dim) + run + std::to_string(job.run);
}

std::string JobSettingsText(const Job& job, const FunctionSetup& function)
{
    std::string text = "[Parametrai]\n";
    const auto line = [&text](const std::string& key, const std::string& value) {
        text += key + '=' + value + '\n';
    };
    line("IT", std::to_string(job.budget));
    line("LT", std::to_string(job.lt));
    line("N", std::to_string(function.dim));
    // Goes by the bounds held, not by dim: UserSetup stops reading at kMaxVariables, so for a
    // larger N there are fewer bounds than variables.
    for (std::size_t i = 0; i < function.lower.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        line("XZ" + k, ShortestText(function.lower[i]));
        line("XV" + k, ShortestText(function.upper[i]));
        line("XP" + k, ShortestText(function.initial[i]));
    }
    line("F", function.name);
    if (function.instance > 0)
        line("FI", std::to_string(function.instance));
    for (const auto& [key, value] : function.keys)
        line(key, value);
    line("R", std::to_string(job.run));
    return text;
}

std::vector<JobInput> JobInputs(const std::vector<Job>& jobs,
                                const std::vector<FunctionSetup>& setups)
{
    std::vector<JobInput> inputs;
    inputs.reserve(jobs.size());
    for (const Job& job : jobs) {
        // The instance is part of the match; without it every instance of a function would get the
        // settings of the first one. Among equal setups the first is taken.
        const auto setup = std::find_if(setups.begin(), setups.end(), [&](const FunctionSetup& f) {
            return f.name == job.function && f.dim == job.dim && f.instance == job.instance;
        });
        inputs.push_back({job, JobSettingsText(job, *setup)});
    }
    return inputs;
}

void CheckJobLimits(const std::vector<JobInput>& inputs)
{
    // The first job of each combination stands for the rest: 15 instances of 10 runs each cost one
    // check, not 150.
    std::set<std::tuple<Method, std::string, int>> checked;
    for (const JobInput& input : inputs) {
        // The runs of one method, function and dim differ only in their number and instance.
        if (!checked.emplace(input.job.method, input.job.function, input.job.dim).second)
            continue;
        SearchTrace trace;
        // ReadRunSettings has to fill trace and fields first: CheckRunSettings judges them, and
        // the objective is made for fields.N variables. That objective is dropped at once, as only
        // a refusal matters here.
        MainFields fields;
        const ConfigFile settings = ConfigFile::FromText(input.settings, '.');
        ReadRunSettings(settings, trace, fields);
        const FunctionSettings function = ReadFunctionSettings(settings);
        CheckRunSettings(input.job.method, trace, fields, false);
        // A program is started by its runs only.
        if (function.name == kProgramName)
            CheckProgramSettings(function.program, function.timeLimit);
        else
            MakeRunObjective(function, fields.N);
    }
}

}  // namespace sodrava::compare
