#include "methods/NormalCdf.h"

#include <cmath>

#include "numerics/Extended.h"

namespace sodrava {

namespace {

// Hill's constants, held as doubles: the cut-offs must compare equal to the double 1.28 and
// 18.66 for the central formula and the far lower tail to apply there.
constexpr double LTONE = 7.0;
constexpr double UTZERO = 18.66;
constexpr double CON = 1.28;
constexpr double P = 0.398942280444;
constexpr double Q = 0.399903438504;
constexpr double R = 0.398942280385;
constexpr double A1 = 5.75885480458;
constexpr double A2 = 2.62433121679;
constexpr double A3 = 5.92885724438;
constexpr double B1 = -29.8213557808;
constexpr double B2 = 48.6959930692;
constexpr double C1 = -0.000000038052;
constexpr double C2 = 0.000398063794;
constexpr double C3 = -0.151679116635;
constexpr double C4 = 4.8385912808;
constexpr double C5 = 0.742380924027;
constexpr double C6 = 3.99019417011;
constexpr double D1 = 1.00000615302;
constexpr double D2 = 1.98615381364;
constexpr double D3 = 5.29330324926;
constexpr double D4 = -15.1508972451;
constexpr double D5 = 30.789933034;

}  // namespace

double NormalCdf(double x)
{
    const bool negative = x < 0.0;
    const double z = std::fabs(x);
    double t = 0.0;
    if (!(z > LTONE && (!negative || z > UTZERO))) {
        const long double Z = z;
        const double y = static_cast<double>(Z * Z / 2.0L);
        const long double Y = y;
        // Continued fractions from the innermost term outward, nothing rounded in between.
        if (z <= CON) {
            const long double fraction = Y + A1 + B1 / (Y + A2 + B2 / (Y + A3));
            t = static_cast<double>(0.5L - Z * (P - Q * Y / fraction));
        } else {
            long double fraction = Z + C6;
            fraction = Z + C5 + D5 / fraction;
            fraction = Z + C4 + D4 / fraction;
            fraction = Z + C3 + D3 / fraction;
            fraction = Z + C2 + D2 / fraction;
            fraction = Z + C1 + D1 / fraction;
            t = static_cast<double>(R * std::exp(-Y) / fraction);
        }
    }
    return negative ? t : static_cast<double>(1.0L - t);
}

}  // namespace sodrava
