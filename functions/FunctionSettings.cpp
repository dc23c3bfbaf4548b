/*
 * Resolves which function a run minimises from configuration keys and overrides, and looks up the
 * title and known minimum that go with that choice.
 */
#include "functions/FunctionSettings.h"

#include "language/Tr.h"
#include "functions/Catalogue.h"

namespace sodrava {

FunctionSettings ReadFunctionSettings(const ConfigFile& config, const FunctionOverride& override)
{
    FunctionSettings settings;
    // An override counts as soon as it is set, even to an empty text: an empty name there selects
    // the method's own function whatever F says.
    settings.name = override.name.value_or(config.ReadText("F", ""));
    settings.formula = override.formula.value_or(config.ReadText("FX", ""));
    settings.program = override.program.value_or(config.ReadText("FP", ""));
    if (settings.name == kProgramName)
        settings.timeLimit = config.ReadReal("FT", "60");
    // Needs the name settled above. For other functions an overridden instance is ignored as well,
    // and the field keeps its 1.
    if (const CatalogueFunction* f = FindCatalogueFunction(settings.name); f && f->Bbob())
        settings.instance = override.instance.value_or(config.ReadWholeNumber("FI").value_or(1));
    return settings;
}

std::string FunctionTitle(const FunctionSettings& settings)
{
    if (const CatalogueFunction* f = FindCatalogueFunction(settings.name))
        return std::string(f->title);
    if (settings.name == kFormulaName)
        return Tr("Formulė");
    if (settings.name == kProgramName)
        return Tr("Išorinė programa");
    return {};
}

std::optional<double> KnownMinimum(const FunctionSettings& settings, int N)
{
    if (const CatalogueFunction* f = FindCatalogueFunction(settings.name))
        return f->FStar(N, settings.instance);
    return std::nullopt;
}

}  // namespace sodrava
