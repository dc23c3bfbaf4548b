/*
 * Runs the batch tool inside the test's own process and turns the text it prints into values a
 * test can compare. RunBatch returns the exit code and both captured streams; Lines, ParseCsv and
 * ParseBest take such text apart, both parsers reading numbers through ParseDouble. A malformed
 * number becomes a non-fatal test failure, so parsing carries on after it.
 */
#include "support/BatchSupport.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <sstream>

#include <gtest/gtest.h>

#include "app/BatchRun.h"

namespace sodrava::test {

std::filesystem::path GoldenFile(const std::string& name)
{
    return std::filesystem::path(SODRAVA_GOLDEN_DIR) / name;
}

BatchResult RunBatch(const std::vector<std::string>& arguments, char decimalSeparator,
                     Objective objective, const std::string& input)
{
    BatchEnvironment environment;
    environment.decimalSeparator = decimalSeparator;
    environment.config = std::filesystem::path(SODRAVA_BINARY_DIR) / "no-such-folder/bkonfig.ini";
    environment.nrfile = GoldenFile("nrfile.txt");
    // Must live until the tool returns, because the environment holds only its address; without an
    // objective that pointer stays null.
    PlainObjective replacement(objective);
    environment.objective = objective ? &replacement : nullptr;
    std::istringstream standardInput(input);
    environment.input = &standardInput;
    std::ostringstream out;
    std::ostringstream err;
    BatchResult result;
    result.code = RunBatchTool(arguments, environment, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

namespace {

double ParseDouble(const std::string& field)
{
    double value = 0.0;
    // from_chars ignores the locale and accepts no leading blank; the end check rejects a partly
    // read field such as "1.5x".
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size())
        << "not a number: '" << field << "'";
    return value;
}

}  // namespace

Csv ParseCsv(const std::string& text)
{
    Csv csv;
    const std::vector<std::string> lines = Lines(text);
    if (lines.empty())
        return csv;
    csv.header = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string field;
        std::getline(in, field, ',');
        csv.trials.push_back(static_cast<int>(ParseDouble(field)));
        // Row k belongs to trials[k]: the line "3,0.5,0,1" gives trial 3 and the row 0.5, 0, 1.
        std::vector<double>& row = csv.rows.emplace_back();
        while (std::getline(in, field, ','))
            row.push_back(ParseDouble(field));
    }
    return csv;
}

BestLine ParseBest(const std::string& line)
{
    BestLine best;
    std::istringstream in(line);
    std::string word;
    // Read as text so that ParseDouble checks it; when the index does not parse, this stays empty
    // and fails there.
    std::string value;
    in >> word >> best.index >> value;
    EXPECT_EQ(word, "best:") << line;
    best.value = ParseDouble(value);
    return best;
}

bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace sodrava::test
