// The catalogue of test functions checked against itself (each minimiser gives its f*) and
// against values computed independently, and the objectives the factory builds from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "functions/Catalogue.h"
#include "functions/ObjectiveFactory.h"
#include "numerics/Task.h"

namespace sodrava {
namespace {

const CatalogueFunction& Named(const std::string& name)
{
    const CatalogueFunction* f = FindCatalogueFunction(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
}

// The result has exactly N coordinates, with zeros for those the entry does not supply, so callers
// may index it up to N - 1.
std::vector<double> Minimiser(const CatalogueFunction& f, int N)
{
    std::vector<double> x = f.Minimiser(N);
    x.resize(static_cast<std::size_t>(N), 0.0);
    return x;
}

FunctionSettings Function(const std::string& name)
{
    FunctionSettings settings;
    settings.name = name;
    return settings;
}

// N is the length of x, so a function of fixed dimension needs a point with at least that many
// coordinates; with fewer, MakeRunObjective throws FunctionError.
double Evaluate(const std::string& name, const std::vector<double>& x)
{
    const auto objective = MakeRunObjective(Function(name), static_cast<int>(x.size()));
    return objective->Value(x.data());
}

TEST(Catalogue, EveryMinimiserLiesInTheBoxAndGivesFStar)
{
    for (const CatalogueFunction& f : Catalogue()) {
        // A function of fixed dimension is tried in that dimension alone, the others in several,
        // so that a minimiser or f* that depends wrongly on N shows up.
        const std::vector<int> dimensions =
            f.AnyDimension() ? std::vector<int>{2, 3, 7, 20} : std::vector<int>{f.dimension};
        for (const int N : dimensions) {
            const std::vector<double> x = Minimiser(f, N);
            for (int i = 0; i < N; ++i) {
                EXPECT_LE(f.BoxOf(i).lower, x[i]) << f.name << " x" << i + 1;
                EXPECT_LE(x[i], f.BoxOf(i).upper) << f.name << " x" << i + 1;
            }
            const double fStar = f.FStar(N);
            // The tolerance is absolute up to |f*| = 1 and relative beyond: 1e-9 for f* = 0, about
            // 7.8e-7 for styblinski-tang in 20 variables, where f* is about -783.3.
            EXPECT_NEAR(Evaluate(std::string(f.name), x), fStar,
                        1e-9 * std::max(1.0, std::fabs(fStar)))
                << f.name << " N = " << N;
        }
    }
}

// Compared exactly, not within a tolerance, so a change in the last digit of a stored f* fails
// here.
TEST(Catalogue, FStarIsTheKnownValue)
{
    EXPECT_EQ(Named("branin").FStar(2), 0.39788735772973838);
    EXPECT_EQ(Named("hartmann3").FStar(3), -3.862779787332663);
    EXPECT_EQ(Named("shekel10").FStar(4), -10.536409816692048);
    // This f* grows with the number of variables, to about -117.5 for three, whereas a fixed
    // constant would be right for one N only.
    EXPECT_EQ(Named("styblinski-tang").FStar(3), -39.16616570377142 * 3);
    EXPECT_EQ(Named("schwefel").FStar(5), 0.0);
    EXPECT_EQ(Named("cos-sum").FStar(3), -10.0);
}

// The length of x also sets the N of the evaluation, so one name can have cases in several
// dimensions, as rastrigin has in three and two.
struct ValueCase {
    const char* name;
    std::vector<double> x;
    double value;
};

// Computed in Python from the published formulas, with code that shares nothing with ours.
const ValueCase kIndependentValues[] = {
    {"cos-sum", {0.5, 0.5, 0.5}, 0.7073720166770291},
    {"sin-product", {1.0, 1.0, 1.0}, 8.414709848078965},
    {"branin", {1.0, 2.0}, 21.62763539206238},
    {"branin", {-3.5, 12.25}, 1.8233258493682758},
    {"goldstein-price", {0.5, -0.25}, 701.8712310791016},
    {"goldstein-price", {-1.5, 1.75}, 615773.4654693604},
    {"six-hump-camel", {1.0, 1.0}, 3.2333333333333334},
    {"six-hump-camel", {-2.5, 0.3}, 23.271358333333335},
    {"hartmann3", {0.1, 0.2, 0.3}, -0.7329114876560024},
    {"hartmann3", {0.9, 0.5, 0.25}, -0.1053132918174802},
    {"hartmann6", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, -1.4069105761385299},
    {"hartmann6", {0.75, 0.5, 0.25, 0.125, 0.9, 0.05}, -0.016313889951667417},
    {"shekel5", {1.0, 2.0, 3.0, 4.0}, -0.1936924709041272},
    {"shekel5", {6.5, 2.5, 7.25, 3.0}, -0.1375148006265916},
    {"shekel7", {1.0, 2.0, 3.0, 4.0}, -0.2447701148795464},
    // a_7 = (5, 5, 3, 3) of the original set: near its own local minimum.
    {"shekel7", {5.0, 5.0, 3.0, 3.0}, -3.7227518061415945},
    {"shekel10", {1.0, 2.0, 3.0, 4.0}, -0.3006598969554929},
    {"shekel10", {7.0, 3.6, 7.0, 3.6}, -2.426518833090966},
    {"rastrigin", {0.5, -1.25, 3.0}, 40.8125},
    {"rastrigin", {4.5, -2.2}, 51.99983005625054},
    {"ackley", {1.0, 2.0, 3.0}, 7.0164536082694},
    {"ackley", {-20.5, 10.25, 0.5, 7.0}, 20.119676803227538},
    {"griewank", {100.0, -50.0, 25.0}, 4.1052709755022825},
    {"griewank", {3.5, -7.25}, 1.393031771187836},
    {"rosenbrock", {0.0, 0.0, 0.0}, 2.0},
    {"rosenbrock", {1.5, -2.0, 3.0, 0.5}, 9144.5},
    {"schwefel", {100.0, -200.0, 300.0}, 1811.0869017520843},
    {"schwefel", {420.968746359982, -302.5}, 118.4384133590953},
    {"levy", {0.0, 0.0, 0.0}, 0.806689108233949},
    {"levy", {2.5, -3.75, 9.0, 1.0}, 37.92598961985476},
    {"styblinski-tang", {0.0, 1.0, 2.0}, -24.0},
    {"styblinski-tang", {-2.9, 3.1, -4.5, 0.25}, -30.21169687500001},
};

TEST(Catalogue, ValuesAgreeWithAnIndependentComputation)
{
    // Collects the names that have a case, so that the closing loop fails for a catalogue entry
    // outside BBOB that was added without an independent value.
    std::set<std::string> covered;
    for (const ValueCase& c : kIndependentValues) {
        // Relative for large values: the goldstein-price case near 615773 may be off by about
        // 6e-7, a value below 1 by 1e-12.
        EXPECT_NEAR(Evaluate(c.name, c.x), c.value, 1e-12 * std::max(1.0, std::fabs(c.value)))
            << c.name << " at " << testing::PrintToString(c.x);
        covered.insert(c.name);
    }
    // The BBOB ones have COCO's own values (bbob_test).
    for (const CatalogueFunction& f : Catalogue())
        EXPECT_TRUE(f.Bbob() || covered.contains(std::string(f.name))) << f.name << " has no case";
}

TEST(Catalogue, BuiltInEntriesAreTheMethodsRoutinesBitForBit)
{
    // At 1e19 neighbouring doubles are 2048 apart, hundreds of periods of a sine, so a different
    // way of reducing the argument would change the result visibly.
    const std::vector<std::vector<double>> points = {
        {0.3, 1.7, 0.2}, {1e19, 1.0, 1.0}, {-1.25, 0.75, 1.4}, {2.0, 2.0, 2.0}};
    for (const std::vector<double>& x : points) {
        // Two method routines are held to each entry, which also ties them to each other: a change
        // to one of them must be made in its partner and in the catalogue.
        EXPECT_EQ(Evaluate("cos-sum", x), LpminObjective(x.data()));
        EXPECT_EQ(Evaluate("cos-sum", x), ExkorObjective(x.data()));
        EXPECT_EQ(Evaluate("sin-product", x), Mig1Objective(x.data()));
        EXPECT_EQ(Evaluate("sin-product", x), BayesObjective(x.data()));
    }
}

TEST(Catalogue, NamesAreUniqueAndFound)
{
    std::set<std::string_view> names;
    for (const CatalogueFunction& f : Catalogue()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Compares addresses: the lookup must return the catalogue's own entry, not a copy, which
        // is why the loop takes f by reference.
        EXPECT_EQ(FindCatalogueFunction(f.name), &f);
        // A function of any dimension stores one interval that serves for all its variables; one
        // of fixed dimension stores an interval per variable.
        EXPECT_EQ(f.box.size(), f.AnyDimension() ? 1u : static_cast<std::size_t>(f.dimension));
        // The stored minimiser follows the same pattern as the box, except that the BBOB entries
        // store none.
        EXPECT_EQ(f.minimiser.size(), f.Bbob() ? 0u : f.box.size()) << f.name;
    }
    // The lookup is case-sensitive, and an unknown or empty name gives a null pointer rather than
    // an error.
    EXPECT_EQ(FindCatalogueFunction("Branin"), nullptr);
    EXPECT_EQ(FindCatalogueFunction(""), nullptr);
    EXPECT_EQ(Named("hartmann3").DimensionText(), "3");
    EXPECT_EQ(Named("levy").DimensionText(), "n");
}

TEST(ObjectiveFactory, FixedDimensionReadsItsCoordinatesAndCarriesTheOthers)
{
    const auto five = MakeRunObjective(Function("branin"), 5);
    // The two points agree in the coordinates branin uses and differ in the rest. The 1e300 would
    // overflow if it were squared, so even a small use of the extra variables would show.
    const double a[] = {1.0, 2.0, 7.0, -3.0, 1e300};
    const double b[] = {1.0, 2.0, 0.0, 0.0, 0.0};
    EXPECT_EQ(five->Value(a), five->Value(b));
    EXPECT_NEAR(five->Value(a), 21.62763539206238, 1e-12 * 21.6);

    // A function of any dimension reads all N.
    const auto rastrigin = MakeRunObjective(Function("rastrigin"), 4);
    // The last coordinate alone is nonzero and contributes 1 - 10 cos(2 pi) + 10 = 1; reading
    // fewer than four would give 0.
    const double c[] = {0.0, 0.0, 0.0, 1.0};
    EXPECT_NEAR(rastrigin->Value(c), 1.0, 1e-12);
}

TEST(ObjectiveFactory, MethodsOwnFunctionIsNoObjective)
{
    // Default settings give a null objective without throwing, so a caller has to test the pointer
    // before calling Value.
    EXPECT_EQ(MakeRunObjective({}, 3), nullptr);
}

TEST(ObjectiveFactory, RefusesTooFewVariablesNamingNAndTheDimension)
{
    try {
        MakeRunObjective(Function("hartmann6"), 4);
        FAIL();
    } catch (const FunctionError& error) {
        // The whole text is compared, so the message must carry N, the function's name and the
        // least N it accepts, here 4, hartmann6 and 6.
        EXPECT_STREQ(error.what(), "Netinkamas kintamųjų skaičius N = 4: funkcijai hartmann6 "
                                   "leidžiama ne mažiau kaip 6.");
    }
    // The limit is inclusive: N equal to the function's dimension is accepted.
    EXPECT_NE(MakeRunObjective(Function("hartmann6"), 6), nullptr);
    EXPECT_NE(MakeRunObjective(Function("branin"), 2), nullptr);
}

TEST(ObjectiveFactory, UnknownNameIsRefusedNamingItAndListingTheValidOnes)
{
    const std::vector<std::string> names = FunctionNames();
    // The catalogue's names plus at least the two that are not entries, formula and program, which
    // close the list. Stopping here also keeps the index size() - 2 below in range.
    ASSERT_GE(names.size(), Catalogue().size() + 2);
    EXPECT_EQ(names.front(), "cos-sum");
    EXPECT_EQ(names[names.size() - 2], "formula");
    EXPECT_EQ(names.back(), "program");
    // Wrong case, a trailing space and an added digit: names are matched exactly, without trimming
    // or a nearest guess.
    for (const std::string bad : {"Branin", "branin ", "rastrigin3"}) {
        try {
            MakeRunObjective(Function(bad), 3);
            FAIL() << bad;
        } catch (const FunctionError& error) {
            const std::string text = error.what();
            // The message quotes the name as given and lists the valid ones in catalogue order, so
            // inserting or moving an entry near the start, around styblinski-tang or at the end
            // means changing these checks too.
            EXPECT_TRUE(text.starts_with("Nežinoma funkcija „" + bad + "“; galimos: cos-sum, "
                                         "sin-product, branin, "))
                << text;
            EXPECT_NE(text.find("styblinski-tang, bbob-f1, bbob-f2, "), std::string::npos) << text;
            EXPECT_TRUE(text.ends_with("bbob-f24, formula, program.")) << text;
        }
    }
}

}  // namespace
}  // namespace sodrava
