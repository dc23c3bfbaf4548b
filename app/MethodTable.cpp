/*
 * Keeps one constant row for each search method and answers lookups in that table. A row joins a
 * method's names with functions that estimate its trials, check its settings and start it; the
 * small Start functions adapt one common signature to the arguments each method takes. Lookups go
 * by enumerator, by batch name or by group word. The pointers, references and spans handed out
 * refer to the static table, so they stay valid for the whole program and need no release.
 */
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/MainFields.h"
#include "app/MethodTraits.h"
#include "language/Tr.h"
#include "methods/Mig1.h"
#include "methods/BayesP.h"
#include "methods/BayesPL.h"
#include "methods/bayes_search.h"
#include "methods/exkor.h"
#include "methods/LibrarySeed.h"
#include "methods/LibraryTrials.h"
#include "methods/lpmin_.h"
#include "methods/NloptAdapter.h"
#include "methods/PagmoAdapter.h"
#include "results/PlotMapping.h"

namespace sodrava {

namespace {

// Like the other starters, takes N from the fields and IT from the trace, so both must be filled
// in before a row's run function is called.
void StartMig1(RunContext& context, MainFields& fields)
{
    RunMig1(context, fields.N, context.trace.IT);
}

// The state lives for this one run. The projection is refreshed only after RunExkor has returned;
// an exception skips it.
void StartExkor(RunContext& context, MainFields&)
{
    TExkoras state;
    RunExkor(state, context);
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

void StartBayesP(RunContext& context, MainFields& fields)
{
    RunBayesP(context, fields.N, context.trace.IT, fields.LT);
}

void StartBayesPL(RunContext& context, MainFields& fields)
{
    RunBayesPL(context, fields.N, context.trace.IT, fields.LT);
}

// The algorithm is a template argument rather than a parameter, so that each instance is a plain
// function whose address fits the table's run pointer.
template <NloptMethod algorithm>
void StartNlopt(RunContext& context, MainFields& fields)
{
    RunNlopt(context, algorithm, fields.N, context.trace.IT, LibrarySeed(context));
}

// Works as StartNlopt does, except that the seed is narrowed to unsigned, so a value outside that
// range wraps round.
template <PagmoMethod algorithm>
void StartPagmo(RunContext& context, MainFields& fields)
{
    RunPagmo(context, algorithm, fields.N, context.trace.IT,
             static_cast<unsigned>(LibrarySeed(context)));
}

// The check pointer's signature has no place for the method, so the template argument carries it.
// The unnamed second argument plays no part in a library method's check.
template <Method method>
void CheckLibrary(int IT, int, int N, int leastN)
{
    CheckLibrarySettings(method, IT, N, leastN);
}

// The unnamed parameter is there only to match the signature shared with methods that use LT. A
// library method with IT = 100 expects 100 trials, whereas Mig1 expects 101, and Bayes with LT =
// 120 expects 120, the larger of the two.
constexpr int Budget(int IT, int) { return IT; }

// A library method: IT trials at most, shown as Mig1 shows its trials.
constexpr MethodTraits Library(Method method, const char* name, const char* caption,
                               const char* batchName, void (*run)(RunContext&, MainFields&),
                               void (*check)(int, int, int, int))
{
    // The estimate, threshold, repaints and group are fixed here, so library rows can differ only
    // in their names and their two functions.
    return MethodTraits{method, name, caption, batchName, Budget, check, run,
                        kVariantFlatThreshold, Repaint::Window, Repaint::None,
                        MethodGroup::Reference};
}

// In the order the batch tool lists them.
constexpr std::array kMethodTable{
    MethodTraits{Method::Mig1, "Mig1", TrKey("Isvedimas Mig1"), "mig1",
                 [](int IT, int) { return IT + 1; }, CheckMig1Settings, StartMig1,
                 kVariantFlatThreshold, Repaint::Window, Repaint::None},
    MethodTraits{Method::Lpmin, "LPmin", TrKey("Isvedimas Lpmin"), "lpmin",
                 [](int IT, int) { return IT; }, CheckLpminSettings, StartLpmin,
                 kVariantFlatThreshold, Repaint::Projection, Repaint::None},
    MethodTraits{Method::Bayes, "Bayes", TrKey("Isvedimas Bayes"), "bayes",
                 [](int IT, int LT) { return std::max(IT, LT); }, CheckBayesSettings, StartBayes,
                 kVariantFlatThreshold, Repaint::None, Repaint::Window},
    // Exkor's value plot keeps the window's own flat threshold; its budget is IT.
    MethodTraits{Method::Exkor, "Exkor", TrKey("Isvedimas Exkor"), "exkor",
                 [](int IT, int) { return IT; }, CheckExkorSettings, StartExkor, kOwnFlatThreshold,
                 Repaint::None, Repaint::None},
    MethodTraits{Method::BayesP, "Bayes-P", TrKey("Isvedimas Bayes-P"), "bayes-p",
                 [](int IT, int LT) { return std::max(IT, LT); }, CheckBayesPSettings, StartBayesP,
                 kVariantFlatThreshold, Repaint::Window, Repaint::None, MethodGroup::Reference},
    MethodTraits{Method::BayesPL, "Bayes-PL", TrKey("Isvedimas Bayes-PL"), "bayes-pl",
                 [](int IT, int LT) { return std::max(IT, LT); }, CheckBayesPLSettings,
                 StartBayesPL, kVariantFlatThreshold, Repaint::Window, Repaint::None,
                 MethodGroup::Reference},
    Library(Method::NloptDirectL, "DIRECT-L (NLopt)", TrKey("Isvedimas DIRECT-L (NLopt)"),
            "nlopt-direct-l", StartNlopt<NloptMethod::DirectL>, CheckLibrary<Method::NloptDirectL>),
    Library(Method::NloptCrs2, "CRS2 (NLopt)", TrKey("Isvedimas CRS2 (NLopt)"), "nlopt-crs2",
            StartNlopt<NloptMethod::Crs2>, CheckLibrary<Method::NloptCrs2>),
    Library(Method::NloptMlslLds, "MLSL-LDS (NLopt)", TrKey("Isvedimas MLSL-LDS (NLopt)"),
            "nlopt-mlsl-lds", StartNlopt<NloptMethod::MlslLds>, CheckLibrary<Method::NloptMlslLds>),
    Library(Method::NloptIsres, "ISRES (NLopt)", TrKey("Isvedimas ISRES (NLopt)"), "nlopt-isres",
            StartNlopt<NloptMethod::Isres>, CheckLibrary<Method::NloptIsres>),
    Library(Method::NloptBobyqa, "BOBYQA (NLopt)", TrKey("Isvedimas BOBYQA (NLopt)"),
            "nlopt-bobyqa", StartNlopt<NloptMethod::Bobyqa>, CheckLibrary<Method::NloptBobyqa>),
    Library(Method::PagmoCmaes, "CMA-ES (pagmo)", TrKey("Isvedimas CMA-ES (pagmo)"), "pagmo-cmaes",
            StartPagmo<PagmoMethod::Cmaes>, CheckLibrary<Method::PagmoCmaes>),
    Library(Method::PagmoDe, "DE (pagmo)", TrKey("Isvedimas DE (pagmo)"), "pagmo-de",
            StartPagmo<PagmoMethod::De>, CheckLibrary<Method::PagmoDe>),
    Library(Method::PagmoPso, "PSO (pagmo)", TrKey("Isvedimas PSO (pagmo)"), "pagmo-pso",
            StartPagmo<PagmoMethod::Pso>, CheckLibrary<Method::PagmoPso>),
};

}  // namespace

// Searches by the method field instead of indexing, so the rows may be reordered without breaking
// the lookup; the order shows only in lists of methods.
const MethodTraits& TraitsOf(Method method)
{
    const auto row = std::find_if(kMethodTable.begin(), kMethodTable.end(),
                                  [method](const MethodTraits& t) { return t.method == method; });
    // Reached for an enumerator without a row, so a new method needs its row before anything asks
    // for its traits.
    if (row == kMethodTable.end())
        throw std::out_of_range("no method of value " + std::to_string(static_cast<int>(method)));
    return *row;
}

std::span<const MethodTraits> AllMethods() { return kMethodTable; }

// The whole name must match, including case. An unknown name gives null, which the caller has to
// test; MethodNamed turns it into a usage error.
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
    // The bar goes before each name except the first, giving "mig1|lpmin|bayes" and so on in table
    // order.
    for (const MethodTraits& traits : kMethodTable)
        names += (names.empty() ? "" : "|") + std::string(traits.batchName);
    return names;
}

}  // namespace sodrava

namespace sodrava {

// Accepts "all", "system", "reference" or one batch name, and returns the methods in table order.
// Names are compared whole, so "bayes" does not bring in "bayes-p". An unknown name gives an empty
// vector rather than an exception, and the caller has to notice that.
std::vector<Method> MethodsNamed(std::string_view name)
{
    std::vector<Method> methods;
    for (const MethodTraits& traits : kMethodTable) {
        const bool inGroup = (name == "system" && traits.group == MethodGroup::System) ||
                             (name == "reference" && traits.group == MethodGroup::Reference);
        // One combined test for each row, so a method enters the result at most once even if
        // several conditions hold.
        if (name == "all" || inGroup || name == traits.batchName)
            methods.push_back(traits.method);
    }
    return methods;
}

}  // namespace sodrava
