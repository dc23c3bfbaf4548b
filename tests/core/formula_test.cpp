// The typed formula: the catalogue written as formulas gives the catalogue's values, the parser
// refuses what it cannot read with the position and the reason, and a formula's arithmetic
// fails a run as the built-in arithmetic does.
#include <gtest/gtest.h>

#include <cmath>
#include <locale>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "functions/Catalogue.h"
#include "functions/FormulaObjective.h"
#include "functions/ObjectiveFactory.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// N comes from the size of x, so the text may name x1 up to that count and no further.
double Evaluate(const std::string& text, const std::vector<double>& x)
{
    return MakeFormulaObjective(text, static_cast<int>(x.size()))->Value(x.data());
}

// Turns both outcomes into one string to compare: the parser's message, or "taken" when the
// objective could be built. Another kind of exception passes through and fails the calling test.
std::string RefusalOf(const std::string& text, int N)
{
    try {
        MakeFormulaObjective(text, N);
    } catch (const FunctionError& error) {
        return error.what();
    }
    return "taken";
}

// The name must be one the catalogue knows, because the test dereferences the lookup without a
// check. N belongs to the text and cannot be changed alone.
struct CatalogueFormula {
    const char* name;
    int N;
    const char* text;
};

// Sums and products over the coordinates are written out term by term for the given N. Some
// constants carry N too, such as 10*3 in rastrigin and 418.9828872724338*2 in schwefel, so a new N
// needs a new text.
const CatalogueFormula kCatalogueFormulas[] = {
    {"cos-sum", 3, "10*cos(x1 + x2 + x3)"},
    {"branin", 2, "(x2 - 5.1/(4*pi^2)*x1^2 + 5/pi*x1 - 6)^2 + 10*(1 - 1/(8*pi))*cos(x1) + 10"},
    {"goldstein-price", 2,
     "(1 + (x1+x2+1)^2*(19 - 14*x1 + 3*x1^2 - 14*x2 + 6*x1*x2 + 3*x2^2)) * "
     "(30 + (2*x1 - 3*x2)^2*(18 - 32*x1 + 12*x1^2 + 48*x2 - 36*x1*x2 + 27*x2^2))"},
    {"six-hump-camel", 2, "(4 - 2.1*x1^2 + x1^4/3)*x1^2 + x1*x2 + (-4 + 4*x2^2)*x2^2"},
    {"rastrigin", 3,
     "10*3 + (x1^2 - 10*cos(2*pi*x1)) + (x2^2 - 10*cos(2*pi*x2)) + (x3^2 - 10*cos(2*pi*x3))"},
    {"ackley", 2,
     "-20*exp(-0.2*sqrt((x1^2 + x2^2)/2)) - exp((cos(2*pi*x1) + cos(2*pi*x2))/2) + 20 + e"},
    {"griewank", 2, "(x1^2 + x2^2)/4000 - cos(x1/sqrt(1))*cos(x2/sqrt(2)) + 1"},
    {"rosenbrock", 3, "100*(x2 - x1^2)^2 + (x1 - 1)^2 + 100*(x3 - x2^2)^2 + (x2 - 1)^2"},
    {"schwefel", 2, "418.9828872724338*2 - x1*sin(sqrt(abs(x1))) - x2*sin(sqrt(abs(x2)))"},
    {"styblinski-tang", 2, "0.5*sum(x1^4 - 16*x1^2 + 5*x1, x2^4 - 16*x2^2 + 5*x2)"},
    {"shekel5", 4,
     "-(1/((x1-4)^2+(x2-4)^2+(x3-4)^2+(x4-4)^2+0.1) + 1/((x1-1)^2+(x2-1)^2+(x3-1)^2+(x4-1)^2+0.2)"
     " + 1/((x1-8)^2+(x2-8)^2+(x3-8)^2+(x4-8)^2+0.2) + 1/((x1-6)^2+(x2-6)^2+(x3-6)^2+(x4-6)^2+0.4)"
     " + 1/((x1-3)^2+(x2-7)^2+(x3-3)^2+(x4-7)^2+0.4))"},
};

TEST(Formula, CatalogueFunctionsWrittenOutGiveTheCatalogueValues)
{
    // Every fraction lies strictly between 0 and 1, which keeps the points inside the box, away
    // from its edges.
    const double fractions[] = {0.13, 0.37, 0.71, 0.92, 0.55};
    for (const CatalogueFormula& c : kCatalogueFormulas) {
        const CatalogueFunction& f = *FindCatalogueFunction(c.name);
        const auto formula = MakeFormulaObjective(c.text, c.N);
        // Point p gives coordinate i the fraction at (p + i) % 5, so up to five coordinates of one
        // point get different fractions. For branin, with its box from (-5, 0) to (10, 15), point
        // 0 is x1 = -5 + 15*0.13 = -3.05 and x2 = 15*0.37 = 5.55.
        for (int p = 0; p < 4; ++p) {
            std::vector<double> x(static_cast<std::size_t>(c.N));
            for (int i = 0; i < c.N; ++i) {
                const Interval box = f.BoxOf(i);
                x[i] = box.lower + (box.upper - box.lower) * fractions[(p + i) % 5];
            }
            const double expected = f.value(x.data(), c.N);
            // The tolerance is relative, since the written-out formula may round in another order
            // than the catalogue's own code. An expected value of exactly 0 would leave no
            // tolerance at all.
            EXPECT_NEAR(formula->Value(x.data()), expected, 1e-12 * std::fabs(expected))
                << c.name << " at " << testing::PrintToString(x);
        }
    }
}

TEST(Formula, KnowsTheUsualFunctionsAndConstants)
{
    // 0.3 lies in the domain of asin and acos, and 1.7 is positive for the logarithms and the
    // square root. Other values must respect the same limits or the expected side becomes NaN.
    const double a = 0.3;
    const double b = 1.7;
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"sin(x1)", std::sin(a)},      {"cos(x1)", std::cos(a)},
        {"tan(x1)", std::tan(a)},      {"asin(x1)", std::asin(a)},
        {"acos(x1)", std::acos(a)},    {"atan(x1)", std::atan(a)},
        {"sinh(x1)", std::sinh(a)},    {"cosh(x1)", std::cosh(a)},
        {"tanh(x1)", std::tanh(a)},    {"exp(x2)", std::exp(b)},
        {"log(x2)", std::log(b)},      {"ln(x2)", std::log(b)},
        {"log10(x2)", std::log10(b)},  {"sqrt(x2)", std::sqrt(b)},
        {"abs(-x2)", b},               {"min(x1, x2, 2)", a},
        {"max(x1, x2, -1)", b},        {"sum(x1, x2, 1)", a + b + 1},
        {"x2^3", b * b * b},           {"(x1 + x2)*2 - x2/4", (a + b) * 2 - b / 4},
        {"pi", std::numbers::pi},      {"e", std::numbers::e},
        {"2.5e-1*x2", 0.25 * b},       {"-x1^2", -(a * a)},
    };
    // The allowance is about four and a half times the double's epsilon, so it forgives the last
    // bits only. The "-x1^2" case fixes the precedence: the power binds before the sign, giving
    // -0.09 and not 0.09.
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.text, {a, b}), c.value, 1e-15 * std::fabs(c.value)) << c.text;
}

// A locale whose decimal separator is a comma, as under Lithuanian settings.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Each character's numeric value is a group size, so this is the byte 3, meaning groups of
    // three digits. The digit character "3" would mean groups of 51.
    std::string do_grouping() const override { return "\3"; }
};

TEST(Formula, PeriodAndCommaMeanTheSameWhateverTheLocale)
{
    // The new locale takes ownership of the facet, whose reference count starts at zero, so there
    // is no delete here. Making it global reaches streams that are created afterwards without a
    // locale of their own.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // max(1.5, 1.25) + 1000.5 is exactly 1002, with every step representable in a double, so the
    // check below can ask for equality. Reading 0.5 or 1000.5 by the locale's rules would change
    // the result.
    const double value = Evaluate("max(0.5*x1, 1.25) + 1000.5", {3.0});
    const std::string refusal = RefusalOf("x1 + 0,5", 1);
    // The results are held in variables and the locale is put back before they are compared, so
    // failure messages and later tests do not run under the comma locale.
    std::locale::global(previous);
    EXPECT_EQ(value, 1002.0);
    EXPECT_EQ(refusal, "Formulė neteisinga: kablelis skiria tik funkcijos argumentus, o "
                       "dešimtainis skirtukas yra taškas.");
}

TEST(Formula, RefusesWhatDoesNotParseWithThePositionAndTheReason)
{
    // Both unknown-function messages end with this list, so its order and spelling are part of the
    // expected text.
    const std::string kFunctions =
        "abs, acos, acosh, asin, asinh, atan, atan2, atanh, avg, cos, cosh, exp, ln, log, log10, "
        "log2, max, min, rint, sign, sin, sinh, sqrt, sum, tan, tanh";
    // The parser's longest formula.
    std::string longest = "x1";
    // Ends at exactly 19999 characters. Adding "+x1" 6665 times to the first two characters gives
    // 19997; a further term would make 20000, so two spaces fill the rest and the text stays a
    // valid sum.
    while (longest.size() < 19999)
        longest += longest.size() + 3 <= 19999 ? "+x1" : " ";
    // Positions count from 1, and a text that ends too early is reported one past its end: "x1 + "
    // has 5 characters and gives 6.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"x1 + * 3", "Formulė neteisinga ties 6 simboliu: netikėtas operatorius „*“."},
        {"2*(x1", "Formulė neteisinga ties 6 simboliu: trūksta uždarančio skliausto."},
        {"x1)", "Formulė neteisinga ties 3 simboliu: netikėtas skliaustas „)“."},
        {"3 x1", "Formulė neteisinga ties 3 simboliu: netikėtas kintamasis „x1“."},
        {"sin(x1, x2)", "Formulė neteisinga ties 11 simboliu: per daug funkcijos „sin“ "
                        "argumentų."},
        // Characters, not bytes: "š" is two bytes.
        {"š + (", "Formulė neteisinga ties 1 simboliu: neatpažintas ženklas „š + (“."},
        {"x1 + ", "Formulė neteisinga ties 6 simboliu: formulė baigiasi per anksti."},
        {"  ", "Formulė tuščia: įrašykite funkciją, pavyzdžiui x1^2 + x2^2."},
        {"", "Formulė tuščia: įrašykite funkciją, pavyzdžiui x1^2 + x2^2."},
        {"y + 1", "Formulėje yra nežinomas vardas „y“: galimi kintamieji x1..x2, konstantos pi "
                  "ir e."},
        {"x01", "Formulėje yra nežinomas vardas „x01“: galimi kintamieji x1..x2, konstantos pi "
                "ir e."},
        // These were all "unexpected parenthesis", or an unknown name, or English.
        {"x2 * foo(x1)", "Formulė neteisinga ties 6 simboliu: nežinoma funkcija „foo“ (galimos: " +
                             kFunctions + ")."},
        {"SIN(x1)", "Formulė neteisinga ties 1 simboliu: nežinoma funkcija „SIN“ (galimos: " +
                        kFunctions + ")."},
        {"sin (x1)", "Formulė neteisinga ties 4 simboliu: tarp funkcijos „sin“ ir skliausto "
                     "negali būti tarpo."},
        {"x1 + 1e999", "Formulė neteisinga ties 6 simboliu: skaičius „1e999“ už realiųjų "
                       "skaičių ribų."},
        {longest + "+x2", "Formulė neteisinga ties 20000 simboliu: formulė ilgesnė nei 19999 "
                          "simbolių."},
    };
    // N is 2 throughout, which is why the unknown-name messages offer x1..x2. A failure shows just
    // the first 40 characters, as the longest case has 20002.
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.text, 2), c.message) << c.text.substr(0, 40);
    // The other side of the limit: 19999 characters are accepted, while the same text with three
    // more is refused at character 20000.
    EXPECT_EQ(RefusalOf(longest, 2), "taken");
}

TEST(Formula, AVariableBeyondNIsRefusedNamingItAndN)
{
    EXPECT_EQ(RefusalOf("x1 + x7", 5), "Formulėje yra kintamasis x7, o N = 5: galimi x1..x5.");
    // Variables are numbered from 1, so x0 is out of range like x7. It gets this message and not
    // the unknown-name one that x01 gets.
    EXPECT_EQ(RefusalOf("x0", 5), "Formulėje yra kintamasis x0, o N = 5: galimi x1..x5.");
    // The number does not fit a signed 64-bit integer. It must still be refused as out of range
    // and be repeated digit for digit, not wrapped into some valid index.
    EXPECT_EQ(RefusalOf("x99999999999999999999", 5),
              "Formulėje yra kintamasis x99999999999999999999, o N = 5: galimi x1..x5.");
    // N itself is within the range.
    EXPECT_EQ(RefusalOf("x5*x1", 5), "taken");
}

TEST(Formula, ReadsOnlyTheCoordinatesItNames)
{
    const auto formula = MakeFormulaObjective("x3 - 2*x1", 4);
    // x2 and x4 hold values that would spoil the result if they entered it: 1e300 would swamp the
    // other terms and NaN would spread. With x3 = 5 and x1 = 1 the answer is 5 - 2 = 3.
    const double a[] = {1.0, 1e300, 5.0, std::nan("")};
    EXPECT_EQ(formula->Value(a), 3.0);
}

TEST(Formula, TwoObjectivesOfOneTextShareNothing)
{
    const auto first = MakeFormulaObjective("x1*x1 + x2", 2);
    const auto second = MakeFormulaObjective("x1*x1 + x2", 2);
    const double p[] = {2.0, 1.0};
    const double q[] = {3.0, -1.0};
    EXPECT_EQ(first->Value(p), 5.0);
    EXPECT_EQ(second->Value(q), 8.0);
    // Repeating the first evaluation after the second objective has run shows whether the 3 and -1
    // given to that one leaked into this one: 2*2 + 1 must still be 5.
    EXPECT_EQ(first->Value(p), 5.0);
}

TEST(Formula, ObjectivesOnTwoThreadsGiveWhatEachGivesAlone)
{
    const char* text = "sum(sin(3*x1), x2^2, -exp(x1*x2/4)) + min(x1, x2)";
    // Each call builds its own objective, so in the threaded part the parsing runs concurrently
    // too. Over the 20000 points x1 rises by about 2 while x2 falls from 1 to about 0.4, so
    // min(x1, x2) changes its choice on the way for both shifts.
    const auto valuesAt = [text](double shift) {
        const auto formula = MakeFormulaObjective(text, 2);
        std::vector<double> values;
        for (int k = 0; k < 20000; ++k) {
            const double x[] = {shift + k * 1e-4, 1.0 - k * 3e-5};
            values.push_back(formula->Value(x));
        }
        return values;
    };
    // The reference values are computed one after the other before a thread starts.
    const std::vector<double> first = valuesAt(0.0);
    const std::vector<double> second = valuesAt(0.5);
    std::vector<double> firstThreaded;
    std::vector<double> secondThreaded;
    // Each thread writes to its own vector, and the main thread reads them after both joins, so no
    // lock is needed.
    std::thread a([&] { firstThreaded = valuesAt(0.0); });
    std::thread b([&] { secondThreaded = valuesAt(0.5); });
    a.join();
    b.join();
    // Exact equality is right here, as both sides carry out the same operations on the same
    // inputs.
    EXPECT_EQ(firstThreaded, first);
    EXPECT_EQ(secondThreaded, second);
}

struct RunErrorCase {
    const char* text;
    const char* error;  // the built-in arithmetic's text
    bool trialsBefore;  // whether trials come before the failing one
};

class FormulaRunError : public ::testing::TestWithParam<RunErrorCase> {};

TEST_P(FormulaRunError, EndsTheRunWithTheBuiltInTextKeepingTheTrialsBefore)
{
    const RunErrorCase& c = GetParam();
    // Without a settings file the run takes its default settings, which give the three variables
    // seen in the header below.
    const test::BatchResult result =
        test::RunBatch({"--method", "mig1", "--formula", c.text, "--quiet"});
    EXPECT_EQ(result.code, 1);
    const test::Csv csv = test::ParseCsv(result.out);
    // The trial under way is the one after those recorded.
    EXPECT_EQ(result.err, std::string("error: ") + c.error + " (bandymas " +
                              std::to_string(csv.rows.size()) + ")\n");
    // The header is there even when no trial was recorded: the formula was accepted and the run
    // began before the arithmetic failed.
    EXPECT_EQ(csv.header, "trial,value,x1,x2,x3");
    EXPECT_EQ(!csv.rows.empty(), c.trialsBefore);
    // The method makes trials 0 to IT, so the default IT of 20 would give 21 rows in a full run.
    // Fewer show that the error stopped it.
    EXPECT_LT(csv.rows.size(), 21u);
}

// A logarithm of zero counts as a division by zero, while a square root of a negative number is an
// invalid operation. The exponential leaves the double range once its argument passes about
// 709.78, hence x1 above 0.71.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormulaRunError,
    ::testing::Values(RunErrorCase{"sqrt(x1 - 0.9)", "Invalid floating point operation", false},
                      RunErrorCase{"1/(x2 - x2)", "Floating point division by zero", false},
                      RunErrorCase{"log(x1 - x1)", "Floating point division by zero", false},
                      // Constant parts fail inside the trial as well.
                      RunErrorCase{"x1 + 1/0", "Floating point division by zero", false},
                      RunErrorCase{"sqrt(-1) * x1", "Invalid floating point operation", false},
                      // Overflows only where x1 > 0.71.
                      RunErrorCase{"exp(1000*x1)", "Floating point overflow", true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Formula, IsChosenByTheSettingsAndRefusedAtTheRunStart)
{
    test::TempDir dir;
    test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=30\nN=2\nF=formula\nFX=(x1 - 0.25)^2 + "
                                         "(x2 - 0.75)^2\n");
    const std::string config = (dir / "bkonfig.ini").string();
    const test::BatchResult taken = test::RunBatch({"--method", "lpmin", "--config", config,
                                                    "--quiet"});
    ASSERT_EQ(taken.code, 0) << taken.err;
    const test::Csv csv = test::ParseCsv(taken.out);
    // This method makes IT trials, one fewer than mig1 does for the same IT.
    ASSERT_EQ(csv.rows.size(), 30u);
    // A row holds the value first and the coordinates from index 1; the trial number is not in it.
    // Equality without tolerance requires the CSV to keep enough digits to read back the same
    // doubles, and ^2 to equal a plain product.
    for (const std::vector<double>& row : csv.rows)
        EXPECT_EQ(row[0], (row[1] - 0.25) * (row[1] - 0.25) + (row[2] - 0.75) * (row[2] - 0.75));

    // The flag takes precedence over the FX of the file, while N = 2 still comes from the file, so
    // x3 is out of range.
    const test::BatchResult refused =
        test::RunBatch({"--method", "lpmin", "--config", config, "--formula", "x1 + x3"});
    EXPECT_EQ(refused.code, 1);
    // Not even a header, unlike an arithmetic error: the formula is refused before the run begins.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "error: Formulėje yra kintamasis x3, o N = 2: galimi x1..x2.\n");
}

// A value was once cut at 2047 bytes, so the file's formula ran as "x2" alone; its errors must
// also point past that place.
TEST(Formula, AFormulaLongerThanTheProfileBufferIsReadWhole)
{
    test::TempDir dir;
    // "x2" and 2045 spaces fill 2047 characters, so the plus sign is the 2048th and a value cut
    // there would still parse, as x2 alone. The whole text has 2055 characters.
    const std::string formula = "x2" + std::string(2045, ' ') + "+ 1e6*x1";
    // Each call writes the settings file anew, so the calls must not depend on what an earlier one
    // left in it.
    const auto run = [&](const std::string& fx, std::vector<std::string> arguments) {
        test::WriteFile(dir / "bkonfig.ini", "[Parametrai]\nIT=10\nF=formula\nFX=" + fx + "\n");
        arguments.insert(arguments.end(), {"--method", "mig1", "--quiet", "--config",
                                           (dir / "bkonfig.ini").string()});
        return test::RunBatch(arguments);
    };
    const test::BatchResult settings = run(formula, {});
    ASSERT_EQ(settings.code, 0) << settings.err;
    // Here the file says x1 and the flag carries the long formula. Equal output shows that the
    // file's value arrives as complete as the one from the command line.
    EXPECT_EQ(settings.out, run("x1", {"--formula", formula}).out);
    for (const std::vector<double>& row : test::ParseCsv(settings.out).rows)
        EXPECT_EQ(row[0], row[2] + 1e6 * row[1]);

    const test::BatchResult broken = run(formula + " +", {});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err.find("2048"), std::string::npos) << broken.err;
    // The text is now 2055 + 2 = 2057 characters long and ends in an operator, so the error lies
    // one past the end, at 2058.
    EXPECT_NE(broken.err.find("ties 2058 simboliu"), std::string::npos) << broken.err;
}

}  // namespace
}  // namespace sodrava
