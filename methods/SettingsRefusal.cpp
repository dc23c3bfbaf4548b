#include "methods/SettingsRefusal.h"

#include <cstdint>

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
    throw SettingsError("Netinkamas " + setting + ": metodui " + TraitsOf(method).name + " " +
                        rule + ".");
}

std::string AllowedBetween(int least, int most)
{
    return "leidžiama nuo " + std::to_string(least) + " iki " + std::to_string(most);
}

std::string AllowedAtLeast(int least) { return "leidžiama ne mažiau kaip " + std::to_string(least); }

std::string AllowedAtMost(const char* what, int most)
{
    return std::string("leidžiama ") + what + " ne daugiau kaip " + std::to_string(most);
}

std::string IterationsSetting(int IT) { return Named("iteracijų skaičius", "IT", IT); }

std::string InitialIterationsSetting(int LT)
{
    return Named("pradinių iteracijų skaičius", "LT", LT);
}

std::string VariablesSetting(int N) { return Named("kintamųjų skaičius", "N", N); }

std::string BudgetsSetting(int IT, int LT)
{
    return "iteracijų skaičių derinys IT = " + std::to_string(IT) + ", LT = " + std::to_string(LT);
}

void CheckVariableCount(Method method, int N)
{
    if (N < kLeastVariables)
        RefuseSetting(VariablesSetting(N), method, AllowedAtLeast(kLeastVariables));
}

void CheckOwnFunctionVariables(Method method, int N)
{
    if (N < kOwnFunctionVariables)
        RefuseSetting(VariablesSetting(N), method, AllowedAtLeast(kOwnFunctionVariables));
}

void CheckBudgets(Method method, int IT, int LT)
{
    if (IT < 0)
        RefuseSetting(IterationsSetting(IT), method, AllowedAtLeast(0));
    if (LT < 0)
        RefuseSetting(InitialIterationsSetting(LT), method, AllowedAtLeast(0));
    if (IT == 0 && LT == 0)
        RefuseSetting(BudgetsSetting(IT, LT), method, "bent vienas iš jų turi būti didesnis už 0");
}

void CheckInitialLpTauTrials(Method method, int LT, int N)
{
    if (LT > 0 && N > kLpTauMaxDimension)
        RefuseSetting(VariablesSetting(N), method,
                      "su LT > 0 " + AllowedBetween(kOwnFunctionVariables, kLpTauMaxDimension));
}

bool OverflowsPointStore(int IT, int LT)
{
    return std::int64_t{IT} + LT > kPointSlots - 1;
}

}  // namespace sodrava
