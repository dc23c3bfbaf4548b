#include "methods/SettingsRefusal.h"

#include <cstdint>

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
    throw SettingsError("Netinkamas " + setting + ": metodui " + TraitsOf(method).name + " " +
                        rule + ".");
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
    if (N < 2)
        RefuseSetting(VariablesSetting(N), method, "leidžiama ne mažiau kaip 2");
}

void CheckOwnFunctionVariables(Method method, int N)
{
    if (N < 3)
        RefuseSetting(VariablesSetting(N), method, "leidžiama ne mažiau kaip 3");
}

bool OverflowsPointStore(int IT, int LT)
{
    return std::int64_t{IT} + LT > kPointSlots - 1;
}

}  // namespace sodrava
