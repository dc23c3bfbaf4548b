#pragma once
#include <string>

#include "app/Progress.h"

namespace sodrava::bench {

// The names of the cases, shared by their registration and the table of targets.

struct RunSize {
    int IT;
    int LT;
};

// The largest runs the 15001-slot point store takes (IT + 1, IT, IT + LT up to 15000), and the
// runs a tenth of that size that the desktop growth is measured from.
RunSize FullCapacity(Method method);
RunSize TenthCapacity(Method method);

std::string LpTauCase(bool literal, int n);    // "LpTauPoint/shipped/20", "LpTauPoint/literal/3"
std::string HeadlessCase(Method method, int N);  // "Headless/Mig1/N3"
std::string BareCase(Method method, int N);      // "BareWork/Mig1/N3"
std::string BayesPathCase(bool general);         // "BayesSelection/fast", ".../general"
std::string BayesPCase(bool pruned, int IT);     // "BayesP/pruned/2000", "BayesP/straightforward/2000"
std::string PGrowthCase(bool local, int N, int IT);  // "BayesPGrowth/bayes-pl/N3/3000"
std::string DesktopCase(Method method);          // "Desktop/Mig1": full capacity, beside a tenth
std::string DesktopFunctionViewCase();           // the same of Mig1 with "Funkcijos vaizdas" open
std::string ExportCase(bool jpeg, int points);   // "Export/JPEG/15000", "Export/BMP/0"
// A full-capacity Mig1 run, N 3, on the catalogue's sin-product or through the echo program.
std::string ProgramRunCase(bool program);        // "ProgramRun/Mig1/program", ".../sin-product"
// sodrava-batch --list-functions, or a program that only links Qt Core, from start to exit.
std::string StartupCase(bool qtCoreOnly);  // "Startup/sodrava-batch", "Startup/qt-core-only"
// The trials' CSV of a full-capacity trace, or std::to_chars of the same numbers.
std::string CsvCase(bool toChars, int N);  // "TraceCsv/writer/N3", "TraceCsv/to_chars/N20"
inline constexpr int kCsvDimensions[] = {3, 20};
std::string ComparisonCase();  // "Comparison/window-vs-tool": the default comparison both ways
// "Settings/run-start/N9999": the settings file of kSettingsVariables variables read by a run
// start, saved whole, or loaded and saved by the parameters dialog.
std::string SettingsCase(const char* what);
inline constexpr const char* kSettingsCases[] = {"run-start", "save", "dialog-open", "dialog-save"};
inline constexpr int kSettingsVariables = 9999;

// Per evaluation at N 3: the typed Rastrigin, a catalogue function (at its own dimension when it
// has one), a method's own function.
std::string FormulaEvaluationCase();                          // "Evaluation/formula/rastrigin"
std::string CatalogueEvaluationCase(const std::string& name);  // "Evaluation/catalogue/branin"
std::string BuiltInEvaluationCase();                          // "Evaluation/built-in/sin-product"
// A BBOB function at N kBbobBenchDimension as a run evaluates it, or its plain formula.
inline constexpr int kBbobBenchDimension = 10;
std::string BbobEvaluationCase(int function, bool plain);  // "Evaluation/bbob/f7", ".../plain/f7"
// A full-capacity Mig1 run, N 3, on Rastrigin typed as a formula or from the catalogue.
std::string FunctionRunCase(bool formula);  // "FunctionRun/Mig1/formula", ".../rastrigin"

inline constexpr int kComparisonBudget = 2000;  // IT of the default comparison
// The default comparison (every job one after the other, on the engine with J workers, or as bare
// runs without recording) and its peak resident size at the largest IT all four methods take.
std::string CompareCase(const std::string& how);  // "Compare/jobs-1", "Compare/jobs-15", ...
inline constexpr int kCompareMemoryIT = 14990;  // Bayes takes IT + LT up to 15000, LT 10
inline constexpr int kCompareMemoryLargeN = 20;  // the functions of any dimension, second case
std::string MemoryCase(int dims);  // "memory" at the default N 3, "memory-N20"
inline constexpr const char* kCpuSeconds = "cpu_s";
inline constexpr const char* kTrialsKeptMiB = "trials_kept_MiB";  // 16 bytes per trial
// sodrava-compare on every method, files included: at J 1 and J cores ("tool-jobs-J"), and its
// peak resident size at few runs and many ("tool-runs-R").
inline constexpr int kToolRuns[] = {15, 240};
inline constexpr const char* kTextGBps = "GB_per_s";  // trials.csv made on one thread

inline constexpr int kPoints = 15000;  // trials of a full-capacity run, LP-tau points, chart points
inline constexpr int kLpTauDimensions[] = {3, 20};
inline constexpr int kBayesPIT = 2000;  // the P-algorithm's runs at N 3, LT 10
inline constexpr int kBayesPLT = 10;
inline constexpr int kPGrowthIT[] = {3000, 15000};  // a P-algorithm run's time against its IT
inline constexpr int kPeerDimensions = 20;
inline constexpr int kRunDimensions[] = {3, 20};
inline constexpr Method kMethods[] = {Method::Mig1, Method::Lpmin, Method::Bayes, Method::Exkor};

// Counters the cases report beside their times.
inline constexpr const char* kPointsPerSecond = "points_per_second";
inline constexpr const char* kTrials = "trials";
inline constexpr const char* kEvaluations = "evaluations";
inline constexpr const char* kPeerPointsPerSecond = "scipy_points_per_second";
inline constexpr const char* kPeakResidentMiB = "peak_rss_MiB";
inline constexpr const char* kTenthMs = "tenth_ms";  // a desktop run a tenth of the capacity
inline constexpr const char* kGrowth = "growth";     // full-capacity time / tenth time
inline constexpr const char* kRedraws = "redraws";   // of the comparison window
inline constexpr const char* kToolMs = "tool_ms";    // sodrava-compare on the default comparison
inline constexpr const char* kWindowOverTool = "window_over_tool";
inline constexpr const char* kLongestPauseMs = "longest_pause_ms";  // of the window's event loop

}  // namespace sodrava::bench
