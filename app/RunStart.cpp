#include "app/RunStart.h"

#include <cstdint>
#include <string>

#include "methods/Mig1.h"
#include "methods/bayes_search.h"
#include "methods/exkor.h"
#include "methods/lpmin_.h"

namespace sodrava {

namespace {

constexpr int kLpminInitialTrials = 3;
// The dialog's largest N; only a hand-edited file goes beyond it.
constexpr int kMaxVariables = 9999;

const char* MethodName(Method method)
{
    switch (method) {
    case Method::Mig1: return "Mig1";
    case Method::Exkor: return "Exkor";
    case Method::Bayes: return "Bayes";
    case Method::Lpmin: return "LPmin";
    }
    return "";
}

// "Netinkamas iteracijų skaičius IT = 15000: metodui Mig1 leidžiama nuo 0 iki 14999."
[[noreturn]] void Refuse(const std::string& setting, Method method, const std::string& rule)
{
    throw SettingsError("Netinkamas " + setting + ": metodui " + MethodName(method) + " " +
                        rule + ".");
}

std::string Named(const char* what, const char* key, int value)
{
    return std::string(what) + " " + key + " = " + std::to_string(value);
}

std::string Iterations(int IT) { return Named("iteracijų skaičius", "IT", IT); }
std::string InitialIterations(int LT) { return Named("pradinių iteracijų skaičius", "LT", LT); }
std::string Variables(int N) { return Named("kintamųjų skaičius", "N", N); }
std::string Both(int IT, int LT)
{
    return "iteracijų skaičių derinys IT = " + std::to_string(IT) + ", LT = " + std::to_string(LT);
}

// Both budgets together fill slots 0 .. IT + LT of the 15001-slot point store.
bool OverflowsStore(int IT, int LT)
{
    return std::int64_t{IT} + LT > kPointSlots - 1;
}

}  // namespace

std::string RunCaption(Method method)
{
    switch (method) {
    case Method::Mig1: return "Isvedimas Mig1";
    case Method::Exkor: return "Isvedimas Exkor";
    case Method::Bayes: return "Isvedimas Bayes";
    case Method::Lpmin: return "Isvedimas Lpmin";
    }
    return {};
}

void ReadRunSettings(const ConfigFile& config, SearchTrace& trace, MainFields& fields)
{
    trace.IT = config.ReadInteger("IT", 20);
    fields.LT = config.ReadInteger("LT", 5);
    fields.N = config.ReadInteger("N", 3);
    trace.N = fields.N;
    // The guard refuses such an N; its bounds would be billions of reads and allocations first.
    if (fields.N > kMaxVariables)
        return;

    const std::size_t n = fields.N > 0 ? static_cast<std::size_t>(fields.N) : 0;
    trace.Lower.assign(n, 0.0);
    trace.Upper.assign(n, 0.0);
    for (int i = 1; i <= fields.N; ++i)
        trace.Lower[i - 1] = config.ReadReal("XZ" + std::to_string(i), "0");
    for (int i = 1; i <= fields.N; ++i)
        trace.Upper[i - 1] = config.ReadReal("XV" + std::to_string(i), "1");
}

void CheckRunSettings(Method method, const SearchTrace& trace, const MainFields& fields)
{
    const int IT = trace.IT;
    const int LT = fields.LT;
    const int N = fields.N;
    if (N < 3)
        Refuse(Variables(N), method, "leidžiama ne mažiau kaip 3");
    switch (method) {
    case Method::Mig1:
        if (IT < 0 || IT > kPointSlots - 2)
            Refuse(Iterations(IT), method, "leidžiama nuo 0 iki 14999");
        break;
    case Method::Lpmin:
        if (IT < kLpminInitialTrials || IT > kPointSlots - 1)
            Refuse(Iterations(IT), method, "leidžiama nuo 3 iki 15000");
        if (N > 21)
            Refuse(Variables(N), method, "leidžiama nuo 3 iki 21");
        break;
    case Method::Bayes:
        if (IT < 0)
            Refuse(Iterations(IT), method, "leidžiama ne mažiau kaip 0");
        if (LT < 0)
            Refuse(InitialIterations(LT), method, "leidžiama ne mažiau kaip 0");
        if (IT == 0 && LT == 0)
            Refuse(Both(IT, LT), method, "bent vienas iš jų turi būti didesnis už 0");
        if (OverflowsStore(IT, LT))
            Refuse(Both(IT, LT), method, "leidžiama IT + LT ne daugiau kaip 15000");
        if (LT > 0 && N > 21)
            Refuse(Variables(N), method, "su LT > 0 leidžiama nuo 3 iki 21");
        break;
    case Method::Exkor:
        // RunExkor checks its own reading again, since it reads the settings anew.
        CheckExkorSettings(IT, LT, N);
        break;
    }
    if (N > kMaxVariables)
        Refuse(Variables(N), method, "leidžiama nuo 3 iki 9999");
}

void StartRun(Method method, RunContext& context, MainFields& fields)
{
    SearchTrace& trace = context.trace;
    ReadRunSettings(context.config, trace, fields);
    CheckRunSettings(method, trace, fields);
    context.view.BeginRun(method);
    switch (method) {
    case Method::Mig1:
        RunMig1(context, fields.N, trace.IT);
        break;
    case Method::Exkor: {
        const std::shared_ptr<TExkoras> state = NewExkorState();
        trace.pointOwner = state;
        RunExkor(*state, context);
        context.view.ComboBox1Change();
        break;
    }
    case Method::Bayes:
        RunBayes(context, fields);
        break;
    case Method::Lpmin: {
        // LPmin works on a copy: the best value it leaves does not reach the main window.
        double value = fields.CurrentValue;
        RunLpmin(context, trace.Lower.data(), trace.Upper.data(), fields.N, value, trace.IT,
                 kLpminInitialTrials);
        break;
    }
    }
}

}  // namespace sodrava
