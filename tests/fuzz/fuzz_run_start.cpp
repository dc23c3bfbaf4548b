// The whole run start of each method on an arbitrary "bkonfig.ini", through the results window
// without a window. Settings the guard takes but that would make a run long are pulled down
// first; settings it must refuse are left as they are, so the guard is what refuses them.
//
// Input: a first byte choosing the method ('0' Mig1, '1' Exkor, '2' Bayes, '3' LPmin, by its
// value modulo 4), then the file's contents.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/HeadlessView.h"
#include "app/RunStart.h"
#include "functions/FunctionSettings.h"
#include "params/ConfigFile.h"
#include "params/NumberText.h"
#include "params/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using sodrava::fuzz::Broken;

constexpr std::string_view kSection = "Parametrai";

struct Cap {
    std::string_view key;
    int longest;  // values from longest + 1 ...
    int refused;  // ... up to this one are pulled down below longest + 1
};

// IT up to the point store, LT up to it as well (past 100 still beyond Exkor's grid), N up to the
// dialog's 9999 (past 21 still beyond LPmin's and Bayes's tables).
constexpr Cap kCaps[] = {{"IT", 48, 15000}, {"LT", 120, 15000}, {"N", 24, 9999}};

std::string ShortenRun(std::string contents)
{
    for (const Cap& cap : kCaps) {
        const auto text = sodrava::FindProfileValue(contents, kSection, cap.key);
        if (!text)
            continue;
        const auto value = sodrava::ParseInteger(*text);
        if (!value || *value <= cap.longest || *value > cap.refused)
            continue;
        const int shorter = cap.longest - 2 - *value % 3;
        if (auto updated = sodrava::SetProfileValue(contents, kSection, cap.key,
                                                    std::to_string(shorter)))
            contents = std::move(*updated);
    }
    return contents;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    constexpr sodrava::Method kMethods[] = {sodrava::Method::Mig1, sodrava::Method::Exkor,
                                            sodrava::Method::Bayes, sodrava::Method::Lpmin};
    const sodrava::Method method = kMethods[data[0] % 4];
    const std::string contents =
        ShortenRun(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const sodrava::ConfigFile config(sodrava::fuzz::WriteScratchFile("bkonfig.ini", contents),
                                     (data[0] & 4) != 0 ? ',' : '.');
    // Its command would be run by the shell: an arbitrary one is never started. A name that is
    // refused is refused again by the run start, before anything runs.
    try {
        if (config.ReadText("F", "") == sodrava::kProgramName)
            return 0;
    } catch (const sodrava::SettingValueError&) {
        return 0;
    }

    sodrava::SearchTrace trace;
    sodrava::MainFields fields;
    sodrava::HeadlessView view(trace, fields);
    sodrava::RunContext context{trace, view, config, SODRAVA_NRFILE};
    try {
        sodrava::StartRun(method, context, fields);
    } catch (const sodrava::SettingsError&) {
        if (view.Began() || trace.TrialCount != 0)
            Broken("settings were refused after the run had begun");
        return 0;
    } catch (const sodrava::Error&) {
        // A bad real or a division the plots define: the run's own errors.
    }
    if (trace.TrialCount < 0 || trace.TrialCount > sodrava::kPointSlots ||
        trace.BestTrial >= trace.TrialCount)
        Broken("the trace counts more trials than it holds");
    for (int j = 0; j < trace.TrialCount; ++j)
        if (!std::isfinite(trace.Values[j]))
            Broken("a recorded trial value is not finite");
    return 0;
}
