/*
 * Checks how command lines are refused and how options are split from their values. The first test
 * drives the whole comparison parser and compares the exact error texts; the second calls the
 * shared readers directly, with a hand-kept index in place of a parser's loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/Options.h"
#include "options/CommandLine.h"

namespace sodrava {
namespace {

// Turns the UsageError into its text so that cases can be compared as strings; an exception of
// another type passes through and fails the test.
std::string Refusal(const std::vector<std::string>& arguments)
{
    try {
        compare::ParseCompareArguments(arguments, {"system"});
    } catch (const UsageError& error) {
        return error.what();
    }
    // Accepted arguments end here, and the empty text equals no expected refusal, so a fault that
    // goes unnoticed fails its case.
    return "";
}

// The comparison tool reads its options with the batch tool's reader: the same texts for the
// same faults, and its own ranges.
TEST(CommandLine, ComparisonRefusalsNameTheOptionAndTheFault)
{
    const struct {
        std::vector<std::string> arguments;
        const char* refusal;
    } cases[] = {
        {{"--runs"}, "--runs needs a value"},
        {{"--runs=", "--quiet"}, "--runs needs a value"},
        {{"--colour"}, "unknown argument '--colour'"},
        {{"--quiet=1"}, "unknown argument '--quiet=1'"},
        {{"--runs", "0"}, "--runs: '0' is not a whole number from 1 to 1000000"},
        {{"--jobs=4097"}, "--jobs: '4097' is not a whole number from 1 to 4096"},
        {{"--dims", "3,,4"}, "--dims: empty item in '3,,4'"},
        {{"--methods", "mig1,mig1"}, "--methods: 'mig1' given twice"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.arguments), c.refusal) << c.arguments[0];
}

TEST(CommandLine, AValuedOptionTakesTheNextArgumentOrWhatFollowsItsEqualsSign)
{
    static const char* const kValued[] = {"--run", "--output"};
    const std::vector<std::string> arguments{"--run", "--output", "--output=a=b"};
    std::size_t i = 0;
    const ValuedOption run = ReadValuedOption(arguments, i, kValued);
    EXPECT_EQ(run.name, "--run");
    EXPECT_EQ(run.value, "--output");  // a value may look like an option
    // The index rests on the last argument consumed: it moves from 0 to 1 for a separate value,
    // but stays at 2 below, where name and value share one argument.
    EXPECT_EQ(i, 1u);
    i = 2;
    const ValuedOption output = ReadValuedOption(arguments, i, kValued);
    EXPECT_EQ(output.name, "--output");
    // Only the first equals sign separates, so the value keeps its own.
    EXPECT_EQ(output.value, "a=b");
    EXPECT_EQ(i, 2u);
    EXPECT_EQ(WholeNumber("--run", "7", 0), 7);
    // Digits followed by other text are refused whole, not read as 7.
    EXPECT_THROW(WholeNumber("--run", "7x", 0), UsageError);
    EXPECT_THROW(WholeNumber("--run", "-1", 0), UsageError);
}

}  // namespace
}  // namespace sodrava
