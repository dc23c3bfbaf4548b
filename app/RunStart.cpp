#include "app/RunStart.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "functions/Catalogue.h"
#include "functions/ExternalProgram.h"
#include "functions/ObjectiveFactory.h"
#include "language/Tr.h"

namespace sodrava {

namespace {

constexpr int kDefaultIT = 20, kDefaultLT = 5, kDefaultN = 3;

}  // namespace

void ReadRunSettings(const ConfigFile& config, SearchTrace& trace, MainFields& fields,
                     std::optional<int> N)
{
    trace.IT = config.ReadInteger("IT", kDefaultIT);
    fields.LT = config.ReadInteger("LT", kDefaultLT);
    fields.N = N.value_or(config.ReadInteger("N", kDefaultN));
    trace.N = fields.N;
    // The guard refuses such an N; its bounds would be billions of reads and allocations first.
    if (fields.N > kMaxVariables)
        return;

    const std::size_t n = fields.N > 0 ? static_cast<std::size_t>(fields.N) : 0;
    trace.Lower.assign(n, 0.0);
    trace.Upper.assign(n, 0.0);
    for (int i = 1; i <= fields.N; ++i)
        trace.Lower[i - 1] = config.ReadReal("XZ" + std::to_string(i), "0");
    for (int i = 1; i <= fields.N; ++i)
        trace.Upper[i - 1] = config.ReadReal("XV" + std::to_string(i), "1");
}

std::vector<std::string> RunSettingsWarnings(const ConfigFile& config)
{
    std::vector<std::string> warnings;
    for (const auto& [key, defaultValue] :
         {std::pair{"IT", kDefaultIT}, std::pair{"LT", kDefaultLT}, std::pair{"N", kDefaultN}})
        if (auto warning = config.IntegerWarning(key, defaultValue))
            warnings.push_back(std::move(*warning));
    return warnings;
}

void CheckRunSettings(Method method, const SearchTrace& trace, const MainFields& fields,
                      bool ownFunction)
{
    const int least = LeastVariables(ownFunction);
    TraitsOf(method).checkSettings(trace.IT, fields.LT, fields.N, least);
    if (fields.N > kMaxVariables)
        RefuseSetting(VariablesSetting(fields.N), method, AllowedBetween(least, kMaxVariables));
}

int ReadRunNumber(const ConfigFile& config)
{
    const int run = config.ReadWholeNumber("R").value_or(0);
    if (run < 0)
        throw SettingsError(Format(Tr("Netinkamas paleidimo numeris R = %1: leidžiama ne mažiau kaip 0."), run));
    return run;
}

ObjectiveHost HostOf(RunContext& context)
{
    ProgressView& view = context.view;
    return {{[&view] { view.WhileWaiting(); }, context.stop}, context.collectProgramStderr,
            &context.trace};
}

void StartRun(Method method, RunContext& context, MainFields& fields)
{
    SearchTrace& trace = context.trace;
    ReadRunSettings(context.config, trace, fields, context.dimension);
    const FunctionSettings function = ReadFunctionSettings(context.config, context.function);
    if (const CatalogueFunction* f = FindCatalogueFunction(function.name);
        f && context.dimension && fields.N <= kMaxVariables)
        for (int i = 0; i < std::min(fields.N, f->VariablesUsed(fields.N)); ++i) {
            trace.Lower[i] = f->BoxOf(i).lower;
            trace.Upper[i] = f->BoxOf(i).upper;
        }
    const bool ownFunction = !context.objective && function.MethodsOwn();
    CheckRunSettings(method, trace, fields, ownFunction);
    if (!context.run)
        context.run = ReadRunNumber(context.config);

    // Built before the window begins, so that a function the run cannot take is refused with
    // nothing shown; it lives as long as the run, and past it where the caller keeps it.
    std::unique_ptr<RunObjective> own;
    std::unique_ptr<RunObjective>& objective = context.keepObjective ? *context.keepObjective : own;
    RunContext run = context;
    if (!run.objective) {
        objective = MakeRunObjective(function, fields.N, HostOf(context));
        run.objective = objective.get();
    }
    trace.FunctionTitle = FunctionTitle(function);
    trace.Function.reset();
    if (!context.objective)
        trace.Function = function;
    trace.FStar = KnownMinimum(function, fields.N);

    context.view.BeginRun(method);
    try {
        TraitsOf(method).run(run, fields);
    } catch (const ExternalProgramError& error) {
        // A stop that ended the wait for a program's answer ends the run as any stop does.
        if (error.Fault() != ProgramFault::Stopped)
            throw;
        trace.MarkStopped();
    } catch (const FloatError& error) {
        // The user's own function: which trial it failed at is what tells the cause.
        if (function.name != kFormulaName && function.name != kProgramName)
            throw;
        throw FloatError(Format(Tr("%1 (bandymas %2)"), error.what(), trace.TrialCount));
    }
}

}  // namespace sodrava
