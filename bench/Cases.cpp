/*
 * Builds the names under which the benchmarks are registered and the run sizes they use. Code that
 * registers a case and code that looks it up call the same function, so the two strings cannot
 * drift apart. A changed literal here renames the case for both, but not for filters or saved
 * results that spell the name out.
 */
#include "Cases.h"

namespace sodrava::bench {

RunSize FullCapacity(Method method)
{
    switch (method) {
    // Each size ends at 15000 by its method's own count: 14999 + 1, 15000, 14995 + 5 and 14900 +
    // 100.
    case Method::Mig1: return {14999, 5};
    case Method::Lpmin: return {15000, 5};
    case Method::Bayes: return {14995, 5};
    case Method::Exkor: return {14900, 100};
    default: break;  // the benchmarks run the four system methods at full capacity
    }
    return {0, 0};
}

RunSize TenthCapacity(Method method)
{
    // Only IT shrinks; LT stays that of the full run, so Exkor gets 1500 and 100, and the others
    // of the four 1500 and 5.
    return {1500, FullCapacity(method).LT};
}

std::string LpTauCase(bool literal, int n)
{
    // The first piece has to be a std::string, since two character pointers cannot be added.
    return std::string("LpTauPoint/") + (literal ? "literal/" : "shipped/") + std::to_string(n);
}

std::string HeadlessCase(Method method, int N)
{
    return std::string("Headless/") + TraitsOf(method).name + "/N" + std::to_string(N);
}

std::string BareCase(Method method, int N)
{
    return std::string("BareWork/") + TraitsOf(method).name + "/N" + std::to_string(N);
}

std::string BayesPCase(bool pruned, int IT)
{
    return std::string("BayesP/") + (pruned ? "pruned/" : "straightforward/") + std::to_string(IT);
}

std::string PGrowthCase(bool local, int N, int IT)
{
    return std::string("BayesPGrowth/") + (local ? "bayes-pl" : "bayes-p") + "/N" +
           std::to_string(N) + "/" + std::to_string(IT);
}

std::string BayesPathCase(bool general)
{
    return general ? "BayesSelection/general" : "BayesSelection/fast";
}

std::string DesktopCase(Method method) { return std::string("Desktop/") + TraitsOf(method).name; }
// The name extends Mig1's desktop case, so a benchmark filter that matches that prefix without an
// end anchor selects both.
std::string DesktopFunctionViewCase() { return DesktopCase(Method::Mig1) + "/function-view"; }

std::string SettingsCase(const char* what)
{
    return std::string("Settings/") + what + "/N" + std::to_string(kSettingsVariables);
}

std::string ExportCase(bool jpeg, int points)
{
    return std::string("Export/") + (jpeg ? "JPEG/" : "BMP/") + std::to_string(points);
}

std::string FormulaEvaluationCase() { return "Evaluation/formula/rastrigin"; }

std::string BbobEvaluationCase(int function, bool plain)
{
    return std::string("Evaluation/") + (plain ? "plain" : "bbob") + "/f" +
           std::to_string(function);
}

std::string CatalogueEvaluationCase(const std::string& name)
{
    return "Evaluation/catalogue/" + name;
}

std::string BuiltInEvaluationCase() { return "Evaluation/built-in/sin-product"; }

std::string FunctionRunCase(bool formula)
{
    return std::string("FunctionRun/Mig1/") + (formula ? "formula" : "rastrigin");
}

std::string CompareCase(const std::string& how) { return "Compare/" + how; }

std::string MemoryCase(int dims)
{
    // Three is the default dimension and gets no suffix; 20 gives "memory-N20". CompareCase puts
    // its own prefix in front.
    return dims == 3 ? "memory" : "memory-N" + std::to_string(dims);
}

std::string ProgramRunCase(bool program)
{
    return std::string("ProgramRun/Mig1/") + (program ? "program" : "sin-product");
}

std::string StartupCase(bool qtCoreOnly)
{
    return qtCoreOnly ? "Startup/qt-core-only" : "Startup/sodrava-batch";
}

std::string CsvCase(bool toChars, int N)
{
    return std::string("TraceCsv/") + (toChars ? "to_chars" : "writer") + "/N" + std::to_string(N);
}

std::string ComparisonCase() { return "Comparison/window-vs-tool"; }

}  // namespace sodrava::bench
