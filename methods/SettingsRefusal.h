#pragma once
#include <string>

#include "app/MethodTraits.h"
#include "numerics/Errors.h"

namespace sodrava {

// A setting the run cannot take; the text names the setting and its allowed range (Lithuanian).
class SettingsError : public Error {
public:
    using Error::Error;
};

// "Netinkamas iteracijų skaičius IT = 15000: metodui Mig1 leidžiama nuo 0 iki 14999."
[[noreturn]] void RefuseSetting(const std::string& setting, Method method,
                                const std::string& rule);

// The settings as a refusal names them: "iteracijų skaičius IT = 15000".
std::string IterationsSetting(int IT);
std::string InitialIterationsSetting(int LT);
std::string VariablesSetting(int N);
std::string BudgetsSetting(int IT, int LT);  // "iteracijų skaičių derinys IT = 1, LT = 2"

// Refuses N below 2, which no method takes with any function.
void CheckVariableCount(Method method, int N);
// Refuses N below 3: the methods' own functions read coordinates 1 to 3.
void CheckOwnFunctionVariables(Method method, int N);
// Refuses a negative IT or LT, and both 0 (no trial at all).
void CheckBudgets(Method method, int IT, int LT);
// Refuses initial LP-tau trials (LT > 0) in more than the table's 21 dimensions.
void CheckInitialLpTauTrials(Method method, int LT, int N);
// Both budgets together fill slots 0 .. IT + LT of the point store.
bool OverflowsPointStore(int IT, int LT);

}  // namespace sodrava
