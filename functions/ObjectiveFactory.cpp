/*
 * Turns the settings of a run into one objective behind the common Value call. An empty name gives
 * null; then the catalogue is asked, then the formula and program names, and anything left is
 * refused with the list of accepted names. Catalogue functions get thin adapters defined here,
 * while formulas and programs come from their own makers. Ranges of N and of the instance are
 * checked before an adapter is built, so a bad setting fails ahead of the first trial.
 */
#include "functions/ObjectiveFactory.h"

#include "language/Tr.h"
#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"
#include "functions/bbob/Functions.h"

namespace sodrava {

namespace {

class CatalogueObjective final : public RunObjective {
public:
    // Here n is the count from VariablesUsed, which may be below the run's N; x still holds all N
    // coordinates.
    CatalogueObjective(TestFunction f, int n) : f_(f), n_(n) {}
    double Value(const double* x) override { return f_(x, n_); }

private:
    TestFunction f_;
    int n_;
};

class BbobObjective final : public RunObjective {
public:
    BbobObjective(int function, int instance, int n) : f_(function, instance, n) {}
    double Value(const double* x) override { return f_(x); }

private:
    bbob::Function f_;
};

std::unique_ptr<RunObjective> MakeBbobObjective(const CatalogueFunction& f, int instance, int N)
{
    if (N < bbob::kMinDimension || N > bbob::kMaxDimension)
        throw FunctionError(Format(Tr("Netinkamas kintamųjų skaičius N = %1: funkcijai %2 leidžiama "
                                      "nuo %3 iki %4."),
                                   N, f.name, bbob::kMinDimension, bbob::kMaxDimension));
    if (instance < 1 || instance > bbob::kMaxInstance)
        throw FunctionError(
            Format(Tr("Netinkamas funkcijos egzempliorius FI = %1: leidžiama nuo 1 iki %2."),
                   instance, bbob::kMaxInstance));
    return std::make_unique<BbobObjective>(f.bbob, instance, N);
}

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
        // Comes before the check below because these functions are built from their number and
        // instance, not from the value pointer.
        if (f->Bbob())
            return MakeBbobObjective(*f, settings.instance, N);
        // If VariablesUsed gives 3, N = 2 is refused, while N = 5 passes and the objective is
        // built for 3.
        if (N < f->VariablesUsed(N))
            throw FunctionError(Format(Tr("Netinkamas kintamųjų skaičius N = %1: funkcijai %2 "
                                          "leidžiama ne mažiau kaip %3."),
                                       N, f->name, f->dimension));
        return std::make_unique<CatalogueObjective>(f->value, f->VariablesUsed(N));
    }
    if (settings.name == kFormulaName)
        return MakeFormulaObjective(settings.formula, N);
    if (settings.name == kProgramName)
        return MakeProgramObjective(settings.program, settings.timeLimit, N, host);
    throw FunctionError(
        Format(Tr("Nežinoma funkcija „%1“; galimos: %2."), settings.name, ListOfNames()));
}

}  // namespace sodrava
