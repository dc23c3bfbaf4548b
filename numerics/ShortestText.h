#pragma once
#include <string>

namespace sodrava {

// Room for the shortest text of any double ("-2.2250738585072014e-308" and a little more).
inline constexpr int kShortestTextSize = 32;

// Writes the shortest text that reads back to the same double, always with a period, at `out`
// (at least kShortestTextSize chars) and returns the end of what it wrote.
char* WriteShortestText(char* out, double value);

std::string ShortestText(double value);

}  // namespace sodrava
