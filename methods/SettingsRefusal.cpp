/*
 * Checks a run's variable count and budgets and words the refusals. Each check builds two phrases,
 * the setting with its value and the rule it breaks, and passes them to RefuseSetting, which joins
 * them with the method's name and throws SettingsError. A check that returns has therefore
 * accepted the setting, while OverflowsPointStore only answers and leaves the refusal to its
 * caller.
 */
#include "methods/SettingsRefusal.h"

#include <cstdint>

#include "language/Tr.h"
#include "app/SearchTrace.h"
#include "numerics/LpTau.h"

namespace sodrava {

namespace {

std::string Named(const char* what, const char* key, int value)
{
    return std::string(what) + " " + key + " = " + std::to_string(value);
}

}  // namespace

void RefuseSetting(const std::string& setting, Method method, const std::string& rule)
{
    throw SettingsError(Format(Tr("Netinkamas %1: metodui %2 %3."), setting, TraitsOf(method).name, rule));
}

std::string AllowedBetween(int least, int most)
{
    return Format(Tr("leidžiama nuo %1 iki %2"), least, most);
}

std::string AllowedAtLeast(int least) { return Format(Tr("leidžiama ne mažiau kaip %1"), least); }

std::string IterationsSetting(int IT) { return Named(Tr("iteracijų skaičius"), "IT", IT); }

std::string InitialIterationsSetting(int LT)
{
    return Named(Tr("pradinių iteracijų skaičius"), "LT", LT);
}

std::string VariablesSetting(int N) { return Named(Tr("kintamųjų skaičius"), "N", N); }

std::string BudgetsSetting(int IT, int LT)
{
    return Format(Tr("iteracijų skaičių derinys IT = %1, LT = %2"), IT, LT);
}

void CheckVariableCount(Method method, int N, int least, int most)
{
    // With least 2 and the default most, N = 1 is told only the lower limit, while N = 10000 is
    // told the range 2 to 9999.
    if (N < least || N > most)
        RefuseSetting(VariablesSetting(N), method,
                      N < least && most == kMaxVariables ? AllowedAtLeast(least)
                                                         : AllowedBetween(least, most));
}

void CheckBudgets(Method method, int IT, int LT)
{
    if (IT < 0)
        RefuseSetting(IterationsSetting(IT), method, AllowedAtLeast(0));
    if (LT < 0)
        RefuseSetting(InitialIterationsSetting(LT), method, AllowedAtLeast(0));
    if (IT == 0 && LT == 0)
        RefuseSetting(BudgetsSetting(IT, LT), method, Tr("bent vienas iš jų turi būti didesnis už 0"));
}

void CheckInitialLpTauTrials(Method method, int LT, int N, int least)
{
    if (LT > 0 && N > kLpTauMaxDimension)
        RefuseSetting(VariablesSetting(N), method,
                      Format(Tr("su LT > 0 leidžiama nuo %1 iki %2"), least, kLpTauMaxDimension));
}

bool OverflowsPointStore(int IT, int LT)
{
    // Added in 64 bits, since two budgets of 2000000000 would overflow an int. A sum of exactly
    // kPointSlots - 1 still fits.
    return std::int64_t{IT} + LT > kPointSlots - 1;
}

}  // namespace sodrava
