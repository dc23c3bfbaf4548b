#include <algorithm>
#include <array>
#include <memory>

#include "app/MainFields.h"
#include "app/MethodTraits.h"
#include "methods/Mig1.h"
#include "methods/bayes_search.h"
#include "methods/exkor.h"
#include "methods/lpmin_.h"
#include "results/PlotMapping.h"

namespace sodrava {

namespace {

void StartMig1(RunContext& context, MainFields& fields)
{
    RunMig1(context, fields.N, context.trace.IT);
}

void StartExkor(RunContext& context, MainFields&)
{
    const std::shared_ptr<TExkoras> state = NewExkorState();
    context.trace.pointOwner = state;
    RunExkor(*state, context);
    context.view.ComboBox1Change();
}

void StartBayes(RunContext& context, MainFields& fields) { RunBayes(context, fields); }

void StartLpmin(RunContext& context, MainFields& fields)
{
    // LPmin works on a copy: the best value it leaves does not reach the main window.
    double value = fields.CurrentValue;
    SearchTrace& trace = context.trace;
    RunLpmin(context, trace.Lower.data(), trace.Upper.data(), fields.N, value, trace.IT,
             kLpminInitialTrials);
}

// In the order the batch tool lists them.
constexpr std::array kMethodTable{
    MethodTraits{Method::Mig1, "Mig1", "Isvedimas Mig1", "mig1",
                 [](int IT, int) { return IT + 1; }, CheckMig1Settings, StartMig1,
                 kVariantFlatThreshold, Repaint::Window, Repaint::None},
    MethodTraits{Method::Lpmin, "LPmin", "Isvedimas Lpmin", "lpmin",
                 [](int IT, int) { return IT; }, CheckLpminSettings, StartLpmin,
                 kVariantFlatThreshold, Repaint::Projection, Repaint::None},
    MethodTraits{Method::Bayes, "Bayes", "Isvedimas Bayes", "bayes",
                 [](int IT, int LT) { return std::max(IT, LT); }, CheckBayesSettings, StartBayes,
                 kVariantFlatThreshold, Repaint::None, Repaint::Window},
    // Exkor's value plot keeps the window's own flat threshold; its budget is IT.
    MethodTraits{Method::Exkor, "Exkor", "Isvedimas Exkor", "exkor",
                 [](int IT, int) { return IT; }, CheckExkorSettings, StartExkor,
                 kOwnFlatThreshold, Repaint::None, Repaint::None},
};

}  // namespace

const MethodTraits& TraitsOf(Method method)
{
    const auto row = std::find_if(kMethodTable.begin(), kMethodTable.end(),
                                  [method](const MethodTraits& t) { return t.method == method; });
    return *row;
}

std::span<const MethodTraits> AllMethods() { return kMethodTable; }

const MethodTraits* MethodOfBatchName(std::string_view name)
{
    for (const MethodTraits& traits : kMethodTable)
        if (name == traits.batchName)
            return &traits;
    return nullptr;
}

std::string BatchMethodNames()
{
    std::string names;
    for (const MethodTraits& traits : kMethodTable)
        names += (names.empty() ? "" : "|") + std::string(traits.batchName);
    return names;
}

}  // namespace sodrava
