#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "numerics/Task.h"

namespace sodrava::test {

std::filesystem::path GoldenFile(const std::string& name);

struct BatchResult {
    int code = 0;
    std::string out;
    std::string err;
};

// The batch tool through the core: the golden "nrfile.txt" and no "bkonfig.ini" unless the
// arguments name others; `input` is its standard input.
BatchResult RunBatch(const std::vector<std::string>& arguments, char decimalSeparator = '.',
                     Objective objective = nullptr, const std::string& input = "");

// A CSV of reals under one header line; a field that is not a number fails the test.
struct Csv {
    std::string header;
    std::vector<int> trials;
    std::vector<std::vector<double>> rows;  // value, x1 .. xN
};
Csv ParseCsv(const std::string& text);

std::vector<std::string> Lines(const std::string& text);

// "best: INDEX VALUE"; a line of another form fails the test.
struct BestLine {
    int index = -1;
    double value = 0.0;
};
BestLine ParseBest(const std::string& line);

// Bit-for-bit equality of doubles (0.0 and -0.0 differ, a NaN equals itself).
bool SameBits(double a, double b);

}  // namespace sodrava::test
