#pragma once
#include <algorithm>

namespace sodrava {

// Gap of a best-so-far value to f*: never below 0, since the catalogue's f* is the true minimum
// rounded and a method may land a few ulps under it.
inline double Gap(double best, double fstar) { return std::max(best - fstar, 0.0); }

}  // namespace sodrava
