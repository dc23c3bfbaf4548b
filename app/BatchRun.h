#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/Progress.h"
#include "app/RunStart.h"

namespace sodrava {

// One line per catalogue function: NAME, DIM ("n" for any), LOWER and UPPER (comma-separated per
// coordinate, one number for any dimension), FSTAR (17 significant digits, at N for any
// dimension, of the instance for a BBOB function) and TITLE, separated by tabs.
void WriteFunctionList(std::ostream& out, int N, int instance = 1);

// "trial,value,x1,...,xN", then one row per recorded trial in trial order, handed to write in
// pieces; throws Error between rows once cancel is requested.
void WriteTraceCsv(const SearchTrace& trace, const std::function<void(std::string_view)>& write,
                   const StopRequest* cancel = nullptr);
void WriteTraceCsv(std::ostream& out, const SearchTrace& trace);

// What the batch tool takes from its surroundings.
struct BatchEnvironment {
    char decimalSeparator = '.';
    std::filesystem::path config;  // the fixed place of "bkonfig.ini"
    std::filesystem::path nrfile;  // "nrfile.txt" beside the executable
    bool stderrIsTerminal = false;
    RunObjective* objective = nullptr;     // replaces the settings' function (tests)
    const StopRequest* stop = nullptr;     // set by the tool's SIGINT handler
    const StopRequest* abandon = nullptr;  // SIGTERM or SIGHUP: nothing is written
    std::istream* input = nullptr;         // the points of --evaluate; null: none
};

std::string BatchUsage();

// The whole batch tool over the core: arguments without the program name; returns the exit code
// (0 success, 1 run error, 2 wrong usage, 130 stopped: the trials made are written).
int RunBatchTool(const std::vector<std::string>& arguments, const BatchEnvironment& environment,
                 std::ostream& out, std::ostream& err);

}  // namespace sodrava
