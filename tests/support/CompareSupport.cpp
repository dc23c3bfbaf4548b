/*
 * Runs the compare tool inside the test process with the settings file from the test's folder, and
 * returns its code with the captured text of both streams; the stop request is handed on
 * unchanged.
 */
#include "support/CompareSupport.h"

#include <sstream>

#include "compare/CompareTool.h"
#include "support/BatchSupport.h"

namespace sodrava::test {

ToolResult RunCompare(const TempDir& dir, const std::vector<std::string>& arguments,
                      const StopRequest* stop)
{
    compare::CompareEnvironment environment;
    environment.config = dir / "bkonfig.ini";
    environment.nrfile = GoldenFile("nrfile.txt");
    environment.cores = 3;
    environment.stop = stop;
    std::ostringstream out, err;
    const int code = compare::RunCompareTool(arguments, environment, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace sodrava::test
