/*
 * Formats doubles with std::to_chars, whose returned end pointer gives the length because it
 * writes no terminating zero.
 */
#include "numerics/ShortestText.h"

#include <charconv>

namespace sodrava {

char* WriteShortestText(char* out, double value)
{
    return std::to_chars(out, out + kShortestTextSize, value).ptr;
}

std::string ShortestText(double value)
{
    char text[kShortestTextSize];
    return std::string(text, WriteShortestText(text, value));
}

}  // namespace sodrava
