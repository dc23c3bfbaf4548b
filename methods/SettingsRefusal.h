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

// The numbers of variables: at least two for any function, three for the methods' own, and at
// most the parameters dialog's largest (only a hand-edited file goes beyond it).
inline constexpr int kLeastVariables = 2;
inline constexpr int kOwnFunctionVariables = 3;
inline constexpr int kMaxVariables = 9999;

// "Netinkamas iteracijų skaičius IT = 15000: metodui Mig1 leidžiama nuo 0 iki 14999."
[[noreturn]] void RefuseSetting(const std::string& setting, Method method,
                                const std::string& rule);

// The rules as a refusal states them, from the limits the check uses: "leidžiama nuo 0 iki
// 14999", "leidžiama ne mažiau kaip 2".
std::string AllowedBetween(int least, int most);
std::string AllowedAtLeast(int least);

// The settings as a refusal names them: "iteracijų skaičius IT = 15000".
std::string IterationsSetting(int IT);
std::string InitialIterationsSetting(int LT);
std::string VariablesSetting(int N);
std::string BudgetsSetting(int IT, int LT);  // "iteracijų skaičių derinys IT = 1, LT = 2"

// The least N a run takes: 2 with a chosen function, 3 with the method's own, which reads
// coordinates 1 to 3.
constexpr int LeastVariables(bool ownFunction)
{
    return ownFunction ? kOwnFunctionVariables : kLeastVariables;
}
// Refuses N outside least..most, stating the range that applies ("ne mažiau kaip" when only the
// dialog's largest N bounds it).
void CheckVariableCount(Method method, int N, int least, int most = kMaxVariables);
// Refuses a negative IT or LT, and both 0 (no trial at all).
void CheckBudgets(Method method, int IT, int LT);
// Refuses initial LP-tau trials (LT > 0) in more than the table's 21 dimensions.
void CheckInitialLpTauTrials(Method method, int LT, int N, int least);
// Both budgets together fill slots 0 .. IT + LT of the point store.
bool OverflowsPointStore(int IT, int LT);

}  // namespace sodrava
