// Every reference trace, and the regression traces of bayes-pl, reproduced through the core as
// the batch tool runs it, to the last bit.
#include <string>

#include <gtest/gtest.h>

#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {
namespace {

// Runs the batch tool once for each case, with the case's method, its own .ini file and one shared
// nrfile, and compares what comes back with the stored results. The case's name is the only link
// to its three files: the .ini goes in, the .csv must match the output and the .stderr must match
// the error text. Numbers are parsed first and then compared by their bits, with no tolerance, so
// a difference in the last place fails the case. The error text is checked last, after the trials.
struct GoldenCase {
    const char* name;
    const char* method;
};

// GoogleTest finds this overload through the argument's namespace and shows the name in a failure
// instead of the struct's raw bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

class GoldenTrace : public ::testing::TestWithParam<GoldenCase> {};

// "best: INDEX VALUE" with the value compared as a double; other lines ("message: ...") as text.
void ExpectSameStderr(const std::string& actual, const std::string& expected)
{
    const std::vector<std::string> got = Lines(actual);
    const std::vector<std::string> want = Lines(expected);
    // The loop indexes both lists by the length of want, so unequal lengths must end the helper
    // here. The assertion leaves this function only, not the test that called it.
    ASSERT_EQ(got.size(), want.size()) << actual;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (!want[i].starts_with("best: ")) {
            EXPECT_EQ(got[i], want[i]);
            continue;
        }
        const BestLine gotBest = ParseBest(got[i]);
        const BestLine wantBest = ParseBest(want[i]);
        EXPECT_EQ(gotBest.index, wantBest.index) << got[i];
        EXPECT_TRUE(SameBits(gotBest.value, wantBest.value)) << got[i];
    }
}

TEST_P(GoldenTrace, ReproducesEveryTrialBitForBit)
{
    const GoldenCase& golden = GetParam();
    const std::string name = golden.name;
    const BatchResult result = RunBatch({"--method", golden.method, "--config",
                                         GoldenFile(name + ".ini").string(), "--nrfile",
                                         GoldenFile("nrfile.txt").string(), "--quiet"});
    // A failed run has no trials worth comparing, so the test stops here and shows the tool's own
    // error text.
    ASSERT_EQ(result.code, 0) << result.err;

    const Csv got = ParseCsv(result.out);
    const Csv want = ParseCsv(ReadFile(GoldenFile(name + ".csv")));
    EXPECT_EQ(got.header, want.header);
    ASSERT_EQ(got.rows.size(), want.rows.size());
    for (std::size_t t = 0; t < want.rows.size(); ++t) {
        EXPECT_EQ(got.trials[t], want.trials[t]);
        // A shorter row would be read past its end by the loop over the fields of want.
        ASSERT_EQ(got.rows[t].size(), want.rows[t].size()) << "trial " << t;
        for (std::size_t k = 0; k < want.rows[t].size(); ++k)
            EXPECT_TRUE(SameBits(got.rows[t][k], want.rows[t][k]))
                << "trial " << t << " field " << k << ": " << got.rows[t][k] << " instead of "
                << want.rows[t][k];
    }
    ExpectSameStderr(result.err, ReadFile(GoldenFile(name + ".stderr")));
}

INSTANTIATE_TEST_SUITE_P(Methods, GoldenTrace,
                         ::testing::Values(GoldenCase{"mig1-default", "mig1"},
                                           GoldenCase{"mig1-n5", "mig1"},
                                           GoldenCase{"lpmin-default", "lpmin"},
                                           GoldenCase{"lpmin-n4-uneven", "lpmin"},
                                           GoldenCase{"bayes-default", "bayes"},
                                           GoldenCase{"bayes-it500", "bayes"},
                                           GoldenCase{"exkor-default", "exkor"},
                                           GoldenCase{"exkor-it2000", "exkor"},
                                           GoldenCase{"bayes-pl-hartmann3-r0", "bayes-pl"},
                                           GoldenCase{"bayes-pl-hartmann3-r1", "bayes-pl"}),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "mig1-n5" becomes "mig1n5". Two cases whose names differ
                             // only in hyphens would clash.
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace sodrava::test
