/*
 * Turns the chosen name into the object that computes a run's values. MakeRunObjective tries the
 * empty name, then the catalogue, then the two special names, and anything left is an error that
 * lists FunctionNames. Catalogue functions are wrapped here, while formulas and programs are built
 * by their own makers.
 */
#include "functions/ObjectiveFactory.h"

#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"

namespace sodrava {

namespace {

class CatalogueObjective final : public RunObjective {
public:
    CatalogueObjective(TestFunction f, int n) : f_(f), n_(n) {}
    double Value(const double* x) override { return f_(x, n_); }

private:
    TestFunction f_;
    int n_;
};

std::string ListOfNames()
{
    std::string list;
    for (const std::string& name : FunctionNames())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

}  // namespace

std::vector<std::string> FunctionNames()
{
    std::vector<std::string> names;
    for (const CatalogueFunction& f : Catalogue())
        names.emplace_back(f.name);
    names.emplace_back(kFormulaName);
    names.emplace_back(kProgramName);
    return names;
}

std::unique_ptr<RunObjective> MakeRunObjective(const FunctionSettings& settings, int N,
                                               const ObjectiveHost& host)
{
    if (settings.MethodsOwn())
        return nullptr;
    if (const CatalogueFunction* f = FindCatalogueFunction(settings.name)) {
        // For any dimension VariablesUsed(N) is N itself, so this can fail only for a fixed one:
        // dimension 3 with N = 2 gives 2 < 3.
        if (N < f->VariablesUsed(N))
            throw FunctionError("Netinkamas kintamųjų skaičius N = " + std::to_string(N) +
                                ": funkcijai " + std::string(f->name) +
                                " leidžiama ne mažiau kaip " + std::to_string(f->dimension) + ".");
        // Passes on the variables used, not N: with N = 5 a function of dimension 3 gets 3, and
        // one of any dimension gets 5.
        return std::make_unique<CatalogueObjective>(f->value, f->VariablesUsed(N));
    }
    if (settings.name == kFormulaName)
        return MakeFormulaObjective(settings.formula, N);
    if (settings.name == kProgramName)
        return MakeProgramObjective(settings.program, settings.timeLimit, N, host);
    throw FunctionError("Nežinoma funkcija „" + settings.name + "“; galimos: " + ListOfNames() +
                        ".");
}

}  // namespace sodrava
