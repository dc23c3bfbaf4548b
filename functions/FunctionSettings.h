#pragma once
#include <optional>
#include <string>

#include "params/ConfigFile.h"

namespace sodrava {

inline constexpr const char* kFormulaName = "formula";
inline constexpr const char* kProgramName = "program";
inline constexpr double kDefaultTimeLimit = 60.0;

// The function a run minimises, as the settings choose it.
struct FunctionSettings {
    std::string name;        // "F": a catalogue name, "formula" or "program"; empty = own function
    std::string formula;     // "FX", the text of "formula"
    std::string program;     // "FP", the command of "program"
    double timeLimit = kDefaultTimeLimit;  // "FT", seconds a trial of "program" may take
    int instance = 1;                      // "FI", the instance of a BBOB function

    bool MethodsOwn() const { return name.empty(); }
};

// What replaces the settings' keys (the batch tool's flags); an unset field keeps the file's.
struct FunctionOverride {
    std::optional<std::string> name;
    std::optional<std::string> formula;
    std::optional<std::string> program;
    std::optional<int> instance;
};

// "F", "FX" and "FP" (missing = empty), with the override over them; "FT" (default 60) only
// when the function is "program", so that its text cannot fail another run (ConversionError),
// and "FI" (default 1) only for a BBOB function (SettingValueError when it is no whole number).
FunctionSettings ReadFunctionSettings(const ConfigFile& config,
                                      const FunctionOverride& override = {});

// What a results window shows after its caption: "Hartmann 3", "Formulė", "Išorinė programa";
// empty for the method's own function or a name that is not known.
std::string FunctionTitle(const FunctionSettings& settings);

// f* of a catalogue function at N variables; none for every other choice.
std::optional<double> KnownMinimum(const FunctionSettings& settings, int N);

}  // namespace sodrava
