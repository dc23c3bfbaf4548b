#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/StopRequest.h"
#include "compare/Options.h"
#include "compare/Results.h"

namespace sodrava::compare {

// What sodrava-compare takes from its surroundings.
struct CompareEnvironment {
    char decimalSeparator = '.';
    std::filesystem::path config;  // the fixed place of "bkonfig.ini"
    std::filesystem::path nrfile;  // "nrfile.txt" beside the executable
    bool stderrIsTerminal = false;
    int cores = 1;  // the CPUs the process may use
    const StopRequest* stop = nullptr;  // cancel (SIGINT, SIGTERM, SIGHUP)
    Variable variable;                  // the environment's variables (Slurm's)
};

extern const char* const kCompareUsage;

// The summary as an aligned table, one row per method, function and dim.
std::string SummaryTable(const ComparisonResult& result);

// The whole of sodrava-compare over the core: arguments without the program name; returns the
// exit code (0 every job ran, 1 a run error or a cancel, 2 wrong usage).
int RunCompareTool(const std::vector<std::string>& arguments, const CompareEnvironment& environment,
                   std::ostream& out, std::ostream& err);

}  // namespace sodrava::compare
