#pragma once
#include <limits>

// "Extended precision" throughout is the x87 80-bit format: long double with a 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Sodrava needs long double with a 64-bit significand (x87 extended precision)");

namespace sodrava {

using ext = long double;

}  // namespace sodrava
