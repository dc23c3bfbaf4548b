#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "functions/TestFunctions.h"

namespace sodrava {

struct Interval {
    double lower;
    double upper;
};

// One test function with what is known of it. A function of fixed dimension d reads
// coordinates 1..d of a point of N >= d variables; one of any dimension ("n") reads all N.
// A BBOB function (COCO's suite) comes in numbered instances: its value, f* and minimiser are
// those of the instance, and it has no routine or minimiser of its own here.
struct CatalogueFunction {
    std::string_view name;   // "hartmann3": the value of "F", the batch tool's --function
    std::string_view title;  // "Hartmann 3": menus and captions
    int dimension;           // d, or 0 for any dimension
    // Coordinates 1..d; for any dimension one interval that holds for every coordinate.
    std::span<const Interval> box;
    // One minimiser, the same convention as the box.
    std::span<const double> minimiser;
    double fStar;             // the least value; for any dimension at N = 0 ...
    double fStarPerVariable;  // ... growing by this per variable (Styblinski-Tang)
    int localMinima;          // as the literature gives it; 0 where it gives none
    TestFunction value;
    int bbob = 0;  // COCO's number of a BBOB function (1..24), 0 for the others

    bool AnyDimension() const { return dimension == 0; }
    bool Bbob() const { return bbob != 0; }
    // The variables the function reads in a run of N variables.
    int VariablesUsed(int N) const { return AnyDimension() ? N : dimension; }
    // The instance counts for a BBOB function only.
    double FStar(int N, int instance = 1) const;
    // Coordinate i, counted from 0 (below VariablesUsed(N)).
    Interval BoxOf(int i) const { return box[AnyDimension() ? 0 : i]; }
    // Not for a BBOB function: its minimiser is the instance's.
    double MinimiserOf(int i) const { return minimiser[AnyDimension() ? 0 : i]; }
    // A minimiser at N: its first VariablesUsed(N) coordinates.
    std::vector<double> Minimiser(int N, int instance = 1) const;
    // "3", or "n" for any dimension.
    std::string DimensionText() const;
};

// Every catalogue function, the two built-in ones ("cos-sum", "sin-product") first, the BBOB
// ones ("bbob-f1" .. "bbob-f24") last.
std::span<const CatalogueFunction> Catalogue();

// The function of that name, or null.
const CatalogueFunction* FindCatalogueFunction(std::string_view name);

}  // namespace sodrava
