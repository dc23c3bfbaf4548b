/*
 * Checks the BBOB functions against COCO's regression data and against the optimum they state
 * themselves. In the first test a line's problem index is decoded into function, instance and
 * dimension, a Function is built from these, and its value at the listed point is compared within
 * a tolerance. The second test needs no data: it evaluates a Function at the minimiser its
 * Instance reports and expects the reported optimum value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "functions/bbob/Functions.h"

namespace sodrava::bbob {
namespace {

// COCO's own tolerance for its regression data.
bool AgreesWithCoco(double value, double expected)
{
    // Settles values near zero, where the sign and the relative error below mean little.
    if (std::fabs(value - expected) < 1e-9)
        return true;
    // Relative to the sum of both magnitudes: 1000 against 1000.000003 gives 1.5e-9 and passes.
    return (value > 0) == (expected > 0) &&
           std::fabs(value - expected) / (std::fabs(value) + std::fabs(expected)) < 2e-9;
}

struct Problem {
    int function;
    int instance;
    int n;
};

// COCO numbers the problems of its test suite (instances 1-5 and 51-60) instance first,
// then function, then dimension.
Problem DecodeProblemIndex(int index)
{
    constexpr int dimensions[] = {2, 3, 5, 10, 20, 40};
    // Index 20, for example, is function 2 (20 / 15 + 1), instance 51 (20 % 15 = 5, plus 46) in
    // dimension 2.
    const int withinDimension = index % (15 * kFunctions);
    const int instanceIndex = withinDimension % 15;
    return {withinDimension / 15 + 1, instanceIndex < 5 ? instanceIndex + 1 : instanceIndex + 46,
            dimensions[index / (15 * kFunctions)]};
}

TEST(Bbob, AgreesWithCocosRegressionData)
{
    std::ifstream data(SODRAVA_TEST_DATA_DIR "/bbob_regression.txt");
    ASSERT_TRUE(data) << "no regression data";
    std::set<int> functionsSeen;
    std::set<int> dimensionsSeen;
    std::string line;
    while (std::getline(data, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int index = 0;
        double expected = 0;
        fields >> index >> expected;
        std::vector<double> x;
        for (double xi; fields >> xi;)
            x.push_back(xi);
        const Problem p = DecodeProblemIndex(index);
        // Catches a wrongly decoded dimension before the function reads the point.
        ASSERT_EQ(static_cast<int>(x.size()), p.n) << line;
        Function f(p.function, p.instance, p.n);
        const double value = f(x.data());
        EXPECT_TRUE(AgreesWithCoco(value, expected))
            << "f" << p.function << " instance " << p.instance << " N " << p.n << ": "
            << testing::PrintToString(value) << ", COCO " << testing::PrintToString(expected);
        functionsSeen.insert(p.function);
        dimensionsSeen.insert(p.n);
    }
    // A shortened data file would otherwise pass with functions or dimensions untested.
    EXPECT_EQ(functionsSeen.size(), static_cast<std::size_t>(kFunctions));
    EXPECT_EQ(dimensionsSeen, (std::set<int>{2, 3, 5, 10, 20, 40}));
}

// The minimiser each instance reports is where it takes f_opt, also far beyond the instances
// and dimensions of the regression data.
TEST(Bbob, TakesItsOptimumValueAtItsMinimiser)
{
    // The 0 is a placeholder: the inner loop supplies the function number.
    for (const Problem p : {Problem{0, 1, 2}, Problem{0, 110, 7}, Problem{0, kMaxInstance, 40}})
        for (int function = 1; function <= kFunctions; ++function) {
            Function f(function, p.instance, p.n);
            const Instance& in = f.instance();
            ASSERT_EQ(static_cast<int>(in.xOpt.size()), p.n);
            const double value = f(in.xOpt.data());
            // Schwefel's stated minimiser is only near its true one.
            EXPECT_NEAR(value, in.fOpt, function == 20 ? 1e-6 : 1e-9)
                << "f" << function << " instance " << p.instance << " N " << p.n;
            // The optimum values are whole multiples of 0.01.
            EXPECT_NEAR(100 * in.fOpt, std::round(100 * in.fOpt), 1e-9) << "f" << function;
            EXPECT_LE(std::fabs(in.fOpt), 1000.0) << "f" << function;
            for (double xi : in.xOpt)
                EXPECT_LE(std::fabs(xi), 5.0) << "f" << function;
        }
}

}  // namespace
}  // namespace sodrava::bbob
