// Each method at the largest settings its guard takes: the point store is filled to its last
// slot and the LP-tau table to its last dimension. Under the sanitizers this is where an index
// off by one would show.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/HeadlessView.h"
#include "app/RunStart.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

struct Capacity {
    const char* name;
    Method method;
    std::string keys;
    int minTrials;  // trials recorded at least ...
    int maxTrials;  // ... and at most
};

// Branin in its box.
const std::string kBranin = "F=branin\nXZ1=-5\nXV1=10\nXZ2=0\nXV2=15\n";

void PrintTo(const Capacity& c, std::ostream* out) { *out << c.name; }

class FullCapacity : public ::testing::TestWithParam<Capacity> {};

TEST_P(FullCapacity, FillsTheStoreToItsLastSlot)
{
    const Capacity& c = GetParam();
    TempDir dir;
    WriteFile(dir / "bkonfig.ini", "[Parametrai]\n" + c.keys);
    const ConfigFile config(dir / "bkonfig.ini", '.');
    SearchTrace trace;
    MainFields fields;
    HeadlessView view(trace, fields);
    RunContext context{trace, view, config, GoldenFile("nrfile.txt")};
    StartRun(c.method, context, fields);

    EXPECT_GE(trace.TrialCount, c.minTrials);
    EXPECT_LE(trace.TrialCount, c.maxTrials);
    EXPECT_NE(trace.Points[kPointSlots - 1], nullptr);
    ASSERT_GE(trace.BestTrial, 0);
    ASSERT_LT(trace.BestTrial, trace.TrialCount);
    const int last = trace.TrialCount - 1;
    EXPECT_TRUE(std::isfinite(trace.Values[last]));
    for (int k = 0; k < trace.N; ++k)
        EXPECT_TRUE(std::isfinite(trace.Points[last][k])) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FullCapacity,
    ::testing::Values(
        // Slots 0 to IT + 1, trials 0 to IT.
        Capacity{"Mig1", Method::Mig1, "IT=14999\nN=3\n", 15000, 15000},
        // Slots 0 to IT, trials 0 to IT - 1, in all 21 dimensions of the table.
        Capacity{"Lpmin", Method::Lpmin, "IT=15000\nN=21\n", 15000, 15000},
        // Slots 0 to IT + LT; the initial LP-tau trials in all 21 dimensions.
        Capacity{"Bayes", Method::Bayes, "IT=14995\nLT=5\nN=3\n", 14995, 14995},
        Capacity{"BayesInitialOnly", Method::Bayes, "IT=1\nLT=14999\nN=21\n", 14999, 14999},
        // Between IT and IT + LT trials, into slots 0 to IT + LT.
        Capacity{"Exkor", Method::Exkor, "IT=14998\nLT=2\nN=3\n", 14998, 15000},
        // Two variables, allowed with any function but the method's own.
        Capacity{"Mig1TwoVariables", Method::Mig1, "IT=14999\nN=2\n" + kBranin, 15000, 15000},
        Capacity{"LpminTwoVariables", Method::Lpmin, "IT=15000\nN=2\n" + kBranin, 15000, 15000},
        Capacity{"BayesTwoVariables", Method::Bayes, "IT=14990\nLT=10\nN=2\n" + kBranin, 14990,
                 14990},
        Capacity{"ExkorTwoVariables", Method::Exkor, "IT=14900\nLT=100\nN=2\n" + kBranin,
                 14900, 15000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sodrava::test
