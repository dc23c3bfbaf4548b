#include "functions/ObjectiveFactory.h"

#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"
#include "functions/bbob/Functions.h"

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
        throw FunctionError("Netinkamas kintamųjų skaičius N = " + std::to_string(N) +
                            ": funkcijai " + std::string(f.name) + " leidžiama nuo " +
                            std::to_string(bbob::kMinDimension) + " iki " +
                            std::to_string(bbob::kMaxDimension) + ".");
    if (instance < 1 || instance > bbob::kMaxInstance)
        throw FunctionError("Netinkamas funkcijos egzempliorius FI = " + std::to_string(instance) +
                            ": leidžiama nuo 1 iki " + std::to_string(bbob::kMaxInstance) + ".");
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
        if (f->Bbob())
            return MakeBbobObjective(*f, settings.instance, N);
        if (N < f->VariablesUsed(N))
            throw FunctionError("Netinkamas kintamųjų skaičius N = " + std::to_string(N) +
                                ": funkcijai " + std::string(f->name) +
                                " leidžiama ne mažiau kaip " + std::to_string(f->dimension) + ".");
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
