/*
 * Holds a constant table of test functions, each with its box, a minimiser, its least value and
 * the routine that computes it, and answers lookups by name. Entries come in three kinds: fixed
 * dimension, any dimension (dimension 0) and BBOB, which also has dimension 0 but takes its
 * optimum from a numbered instance. The methods therefore test for BBOB first and for any
 * dimension second. Boxes and minimisers are spans into the arrays below, so an entry owns none of
 * its data.
 */
#include "functions/Catalogue.h"

#include <algorithm>
#include <numbers>

#include "functions/bbob/Instance.h"

namespace sodrava {

namespace {

using std::numbers::pi;

// These arrays need static storage, because the table's spans point into them for the whole
// program. For a fixed dimension d the box and the minimiser must both have d entries: BoxOf and
// MinimiserOf index them without a check.
constexpr Interval kCosSumBox[] = {{0, 2}, {0, 2}, {0, 2}};
constexpr double kCosSumMinimiser[] = {pi / 3, pi / 3, pi / 3};
constexpr Interval kSinProductBox[] = {{-1.5, 1.5}, {-1.5, 1.5}, {-1.5, 1.5}};
// The first two coordinates lie on the bounds of the box, the third inside it, at about 0.698.
constexpr double kSinProductMinimiser[] = {-1.5, 1.5, pi / 4.5};

constexpr Interval kBraninBox[] = {{-5, 10}, {0, 15}};
constexpr double kBraninMinimiser[] = {pi, 2.275};
constexpr Interval kGoldsteinPriceBox[] = {{-2, 2}, {-2, 2}};
constexpr double kGoldsteinPriceMinimiser[] = {0, -1};
constexpr Interval kSixHumpCamelBox[] = {{-3, 3}, {-2, 2}};
constexpr double kSixHumpCamelMinimiser[] = {0.08984201368301331, -0.7126564032704135};

// Six intervals, as many as the largest user needs; Hartmann 3 takes the first three.
constexpr Interval kUnitBox[] = {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
constexpr double kHartmann3Minimiser[] = {0.11458888122541287, 0.5556488954739371,
                                          0.8525469842172746};
constexpr double kHartmann6Minimiser[] = {0.20168951185013023, 0.15001069290624647,
                                          0.4768739753854737,  0.27533242908385863,
                                          0.31165161795254603, 0.6573005331434522};

constexpr Interval kShekelBox[] = {{0, 10}, {0, 10}, {0, 10}, {0, 10}};
constexpr double kShekel5Minimiser[] = {4.000037154661062, 4.000133277987854,
                                        4.0000371534321735, 4.000133275436113};
constexpr double kShekel7Minimiser[] = {4.000572918626588, 4.000689364514214,
                                        3.9994897055974317, 3.9996061617862764};
constexpr double kShekel10Minimiser[] = {4.000746532185731, 4.00059293464662,
                                         3.999663396342918, 3.9995098004782452};

// From here on one entry stands for every coordinate: BoxOf and MinimiserOf read index 0 whatever
// i is. Rastrigin with N = 5 thus gets [-5.12, 5.12] five times.
constexpr Interval kRastriginBox[] = {{-5.12, 5.12}};
constexpr Interval kAckleyBox[] = {{-32.768, 32.768}};
constexpr Interval kGriewankBox[] = {{-600, 600}};
constexpr Interval kRosenbrockBox[] = {{-5, 10}};
constexpr Interval kSchwefelBox[] = {{-500, 500}};
constexpr Interval kLevyBox[] = {{-10, 10}};
constexpr Interval kStyblinskiTangBox[] = {{-5, 5}};
// Shared by Rastrigin, Ackley and Griewank, so changing it moves the minimiser of all three; kOne
// likewise serves Rosenbrock and Levy.
constexpr double kZero[] = {0};
constexpr double kOne[] = {1};
constexpr double kSchwefelMinimiser[] = {420.968746359982};
constexpr double kStyblinskiTangMinimiser[] = {-2.903534027771178};

constexpr Interval kBbobBox[] = {{-5, 5}};

// d must not exceed the six entries of kUnitBox, which is a precondition of first().
constexpr std::span<const Interval> kUnitCube(int d) { return std::span(kUnitBox).first(d); }

// Leaves the minimiser empty and the routine null, so MinimiserOf and value must not be used on
// such an entry; a non-zero number is what marks it. name and title are views, so the text passed
// in has to live as long as the table, as literals do.
constexpr CatalogueFunction Bbob(std::string_view name, std::string_view title, int number)
{
    return {name, title, 0, kBbobBox, {}, 0, 0, 0, nullptr, number};
}

// Local minima as Dixon and Szego count them for their set; the literature gives no count for
// the built-in ones and those of any dimension.
const CatalogueFunction kCatalogue[] = {
    {"cos-sum", "cos-sum", 3, kCosSumBox, kCosSumMinimiser, -10, 0, 0, CosSum},
    {"sin-product", "sin-product", 3, kSinProductBox, kSinProductMinimiser, -10, 0, 0,
     SinProduct},
    {"branin", "Branin", 2, kBraninBox, kBraninMinimiser, 5 / (4 * pi), 0, 3, Branin},
    {"goldstein-price", "Goldstein-Price", 2, kGoldsteinPriceBox, kGoldsteinPriceMinimiser, 3, 0,
     4, GoldsteinPrice},
    {"six-hump-camel", "Six-hump camel", 2, kSixHumpCamelBox, kSixHumpCamelMinimiser,
     -1.0316284534898774, 0, 6, SixHumpCamel},
    {"hartmann3", "Hartmann 3", 3, kUnitCube(3), kHartmann3Minimiser, -3.862779787332663, 0, 4,
     Hartmann3},
    {"hartmann6", "Hartmann 6", 6, kUnitCube(6), kHartmann6Minimiser, -3.322368011415515, 0, 4,
     Hartmann6},
    {"shekel5", "Shekel 5", 4, kShekelBox, kShekel5Minimiser, -10.153199679058229, 0, 5,
     Shekel5},
    {"shekel7", "Shekel 7", 4, kShekelBox, kShekel7Minimiser, -10.402940566818662, 0, 7,
     Shekel7},
    {"shekel10", "Shekel 10", 4, kShekelBox, kShekel10Minimiser, -10.536409816692048, 0, 10,
     Shekel10},
    {"rastrigin", "Rastrigin", 0, kRastriginBox, kZero, 0, 0, 0, Rastrigin},
    {"ackley", "Ackley", 0, kAckleyBox, kZero, 0, 0, 0, Ackley},
    {"griewank", "Griewank", 0, kGriewankBox, kZero, 0, 0, 0, Griewank},
    {"rosenbrock", "Rosenbrock", 0, kRosenbrockBox, kOne, 0, 0, 0, Rosenbrock},
    {"schwefel", "Schwefel", 0, kSchwefelBox, kSchwefelMinimiser, 0, 0, 0, Schwefel},
    {"levy", "Levy", 0, kLevyBox, kOne, 0, 0, 0, Levy},
    {"styblinski-tang", "Styblinski-Tang", 0, kStyblinskiTangBox, kStyblinskiTangMinimiser, 0,
     -39.16616570377142, 0, StyblinskiTang},
    Bbob("bbob-f1", "BBOB f1 Sphere", 1),
    Bbob("bbob-f2", "BBOB f2 Separable ellipsoid", 2),
    Bbob("bbob-f3", "BBOB f3 Separable Rastrigin", 3),
    Bbob("bbob-f4", "BBOB f4 Büche-Rastrigin", 4),
    Bbob("bbob-f5", "BBOB f5 Linear slope", 5),
    Bbob("bbob-f6", "BBOB f6 Attractive sector", 6),
    Bbob("bbob-f7", "BBOB f7 Step ellipsoid", 7),
    Bbob("bbob-f8", "BBOB f8 Rosenbrock", 8),
    Bbob("bbob-f9", "BBOB f9 Rotated Rosenbrock", 9),
    Bbob("bbob-f10", "BBOB f10 Ellipsoid", 10),
    Bbob("bbob-f11", "BBOB f11 Discus", 11),
    Bbob("bbob-f12", "BBOB f12 Bent cigar", 12),
    Bbob("bbob-f13", "BBOB f13 Sharp ridge", 13),
    Bbob("bbob-f14", "BBOB f14 Different powers", 14),
    Bbob("bbob-f15", "BBOB f15 Rastrigin", 15),
    Bbob("bbob-f16", "BBOB f16 Weierstrass", 16),
    Bbob("bbob-f17", "BBOB f17 Schaffer F7", 17),
    Bbob("bbob-f18", "BBOB f18 Ill-conditioned Schaffer F7", 18),
    Bbob("bbob-f19", "BBOB f19 Composite Griewank-Rosenbrock", 19),
    Bbob("bbob-f20", "BBOB f20 Schwefel", 20),
    Bbob("bbob-f21", "BBOB f21 Gallagher 101 peaks", 21),
    Bbob("bbob-f22", "BBOB f22 Gallagher 21 peaks", 22),
    Bbob("bbob-f23", "BBOB f23 Katsuura", 23),
    Bbob("bbob-f24", "BBOB f24 Lunacek bi-Rastrigin", 24),
};

}  // namespace

double CatalogueFunction::FStar(int N, int instance) const
{
    // Without this test a BBOB entry would count as one of any dimension and give 0 + 0 * N = 0.
    // The name before :: is looked up as a namespace, the argument as the member of the same name.
    if (Bbob())
        return bbob::OptimumValue(bbob, instance);
    // Styblinski-Tang at N = 2 gives 0 - 39.166 * 2, about -78.332; Branin gives about 0.398 at
    // any N.
    return AnyDimension() ? fStar + fStarPerVariable * N : fStar;
}

// The result can be shorter than N: Branin at N = 5 gives the two values {pi, 2.275}, Levy at N =
// 5 gives five ones. A caller that needs a whole point has to fill the other coordinates itself.
// For BBOB each call builds the instance anew, so keep the result when it is needed repeatedly.
std::vector<double> CatalogueFunction::Minimiser(int N, int instance) const
{
    if (Bbob())
        return bbob::BuildInstance(bbob, instance, N).xOpt;
    std::vector<double> x(static_cast<std::size_t>(VariablesUsed(N)));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = MinimiserOf(static_cast<int>(i));
    return x;
}

std::string CatalogueFunction::DimensionText() const
{
    return AnyDimension() ? "n" : std::to_string(dimension);
}

// The span and the pointers from FindCatalogueFunction refer to the static table, so they stay
// valid and need no freeing.
std::span<const CatalogueFunction> Catalogue() { return kCatalogue; }

// Compares the whole name, case included, and never the title: "hartmann3" is found, "Hartmann 3"
// gives null. With a repeated name the first entry would win, so names have to stay unique.
const CatalogueFunction* FindCatalogueFunction(std::string_view name)
{
    const auto found = std::ranges::find(kCatalogue, name, &CatalogueFunction::name);
    return found == std::end(kCatalogue) ? nullptr : &*found;
}

}  // namespace sodrava
