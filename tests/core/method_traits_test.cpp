#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/BatchRun.h"
#include "app/MethodTraits.h"
#include "app/RunStart.h"

namespace sodrava::test {
namespace {

TEST(MethodTraits, EveryNameIsUniqueAndLeadsBackToItsRow)
{
    std::set<std::string> names, captions, batchNames;
    for (const MethodTraits& traits : AllMethods()) {
        SCOPED_TRACE(traits.batchName);
        EXPECT_TRUE(names.insert(traits.name).second);
        EXPECT_TRUE(captions.insert(traits.caption).second);
        EXPECT_TRUE(batchNames.insert(traits.batchName).second);
        EXPECT_EQ(&TraitsOf(traits.method), &traits);
        EXPECT_EQ(MethodOfBatchName(traits.batchName), &traits);
    }
    EXPECT_EQ(MethodOfBatchName("Mig1"), nullptr);
    EXPECT_EQ(MethodOfBatchName(""), nullptr);
    // A value no row holds is refused, not read past the table.
    EXPECT_THROW(TraitsOf(static_cast<Method>(-1)), std::out_of_range);
}

// The batch tool's usage and the comparison's names reach every row; the desktop's menu is
// checked with the main window.
TEST(MethodTraits, EveryMethodIsReachableFromBothTools)
{
    // "Usage: sodrava-batch --method mig1|lpmin|... [--config FILE]".
    const std::size_t from = BatchUsage().find("--method ") + 9;
    std::string listed = BatchUsage().substr(from, BatchUsage().find(' ', from) - from) + "|";
    std::vector<Method> all;
    for (const MethodTraits& traits : AllMethods()) {
        SCOPED_TRACE(traits.batchName);
        all.push_back(traits.method);
        const std::string name = std::string(traits.batchName) + "|";
        ASSERT_TRUE(listed.starts_with(name)) << listed;
        listed.erase(0, name.size());
        EXPECT_EQ(MethodsNamed(traits.batchName), std::vector<Method>{traits.method});
    }
    EXPECT_EQ(listed, "");
    EXPECT_EQ(MethodsNamed("all"), all);
    // The groups split the table in its order.
    std::vector<Method> system = MethodsNamed("system"), reference = MethodsNamed("reference");
    EXPECT_EQ(system, (std::vector<Method>{Method::Mig1, Method::Lpmin, Method::Bayes,
                                            Method::Exkor}));
    std::vector<Method> joined;
    for (const Method method : all)
        if (TraitsOf(method).group == MethodGroup::Reference)
            joined.push_back(method);
    EXPECT_EQ(reference, joined);
    EXPECT_EQ(system.size() + reference.size(), all.size());
    EXPECT_TRUE(MethodsNamed("Bayes").empty());
    EXPECT_TRUE(MethodsNamed("").empty());
}

struct Limits {
    std::optional<int> lowest, highest;  // empty: no limit within the range searched
};

// The accepted values of one setting form an interval around `accepted`; each end is found by
// bisection within [-2^20, 2^20].
Limits AcceptedLimits(int accepted, const std::function<bool(int)>& accepts)
{
    const auto edge = [&](int inside, int outside) {
        if (accepts(outside))
            return std::optional<int>{};
        while (std::abs(outside - inside) > 1) {
            const int middle = inside + (outside - inside) / 2;
            (accepts(middle) ? inside : outside) = middle;
        }
        return std::optional<int>{inside};
    };
    return {edge(accepted, -(1 << 20)), edge(accepted, 1 << 20)};
}

std::string Refusal(Method method, int IT, int LT, int N, bool ownFunction = false)
{
    SearchTrace trace;
    trace.IT = IT;
    MainFields fields;
    fields.LT = LT;
    fields.N = N;
    try {
        CheckRunSettings(method, trace, fields, ownFunction);
    } catch (const SettingsError& error) {
        return error.what();
    }
    return {};
}

// A rule's text ends with the limit it allows ("nuo 0 iki 14999.", "ne mažiau kaip 2.").
bool Names(const std::string& refusal, int limit)
{
    const std::string number = std::to_string(limit);
    return refusal.find(" " + number + ".") != std::string::npos ||
           refusal.find("nuo " + number + " ") != std::string::npos;
}

// The lower end a "nuo X iki Y" rule states, if it states one.
std::optional<int> StatedLowest(const std::string& refusal)
{
    const std::size_t from = refusal.find("nuo ");
    if (from == std::string::npos)
        return std::nullopt;
    return std::stoi(refusal.substr(from + 4));
}

// A changed limit cannot leave a text that states the old one: past each end of every setting the
// refusal names that end (or, where the rule is a sum with the other budget, the sum), and a range
// it states starts where the accepted values do, with the run's function (the methods' own take
// N from 3, a chosen one from 2).
TEST(MethodTraits, EachRefusalNamesTheLimitItsCheckAccepts)
{
    constexpr int IT = 20, LT = 10, N = 3;
    for (const MethodTraits& traits : AllMethods())
      for (const bool own : {false, true}) {
        SCOPED_TRACE(std::string(traits.batchName) + (own ? ", own function" : ""));
        const Method m = traits.method;
        struct Setting {
            const char* name;
            int accepted;
            std::function<std::string(int)> refusal;
            int other;  // the other budget of a sum
        };
        const Setting settings[] = {
            {"IT", IT, [&](int v) { return Refusal(m, v, LT, N, own); }, LT},
            {"LT", LT, [&](int v) { return Refusal(m, IT, v, N, own); }, IT},
            {"N", N, [&](int v) { return Refusal(m, IT, LT, v, own); }, 0},
        };
        for (const Setting& s : settings) {
            SCOPED_TRACE(s.name);
            const Limits limits =
                AcceptedLimits(s.accepted, [&](int v) { return s.refusal(v).empty(); });
            if (limits.lowest) {
                const std::string text = s.refusal(*limits.lowest - 1);
                EXPECT_TRUE(Names(text, *limits.lowest)) << text;
            }
            if (limits.highest) {
                const std::string text = s.refusal(*limits.highest + 1);
                EXPECT_TRUE(Names(text, *limits.highest) ||
                            Names(text, *limits.highest + s.other))
                    << text;
                if (limits.lowest && StatedLowest(text)) {
                    EXPECT_EQ(*StatedLowest(text), *limits.lowest) << text;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sodrava::test
