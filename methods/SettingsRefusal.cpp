#include "methods/SettingsRefusal.h"

#include <cstdint>

#include "language/Tr.h"
#include "app/SearchTrace.h"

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

void CheckVariableCount(Method method, int N)
{
    if (N < 2)
        RefuseSetting(VariablesSetting(N), method, Tr("leidžiama ne mažiau kaip 2"));
}

void CheckOwnFunctionVariables(Method method, int N)
{
    if (N < 3)
        RefuseSetting(VariablesSetting(N), method, Tr("leidžiama ne mažiau kaip 3"));
}

void CheckBudgets(Method method, int IT, int LT)
{
    if (IT < 0)
        RefuseSetting(IterationsSetting(IT), method, Tr("leidžiama ne mažiau kaip 0"));
    if (LT < 0)
        RefuseSetting(InitialIterationsSetting(LT), method, Tr("leidžiama ne mažiau kaip 0"));
    if (IT == 0 && LT == 0)
        RefuseSetting(BudgetsSetting(IT, LT), method, Tr("bent vienas iš jų turi būti didesnis už 0"));
}

void CheckInitialLpTauTrials(Method method, int LT, int N)
{
    if (LT > 0 && N > 21)
        RefuseSetting(VariablesSetting(N), method, Tr("su LT > 0 leidžiama nuo 3 iki 21"));
}

bool OverflowsPointStore(int IT, int LT)
{
    return std::int64_t{IT} + LT > kPointSlots - 1;
}

}  // namespace sodrava
