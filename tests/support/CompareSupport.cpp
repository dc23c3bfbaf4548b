/*
 * Runs the compare tool inside the test's process with a fixed environment, so results do not hang
 * on the machine's core count, and returns its exit code and both output streams as text.
 */
#include "support/CompareSupport.h"

#include <sstream>

#include "compare/CompareTool.h"
#include "support/BatchSupport.h"

namespace sodrava::test {

ToolResult RunCompare(const TempDir& dir, const std::vector<std::string>& arguments,
                      const StopRequest* stop, const std::map<std::string, std::string>& variables)
{
    compare::CompareEnvironment environment;
    environment.config = dir / "bkonfig.ini";
    environment.nrfile = GoldenFile("nrfile.txt");
    environment.cores = 3;
    environment.stop = stop;
    // Holds its own copy of the map; a name not in it counts as unset, even if this process has
    // such a variable.
    environment.variable = [variables](const std::string& name) -> std::optional<std::string> {
        const auto it = variables.find(name);
        return it == variables.end() ? std::nullopt : std::optional(it->second);
    };
    std::ostringstream out, err;
    const int code = compare::RunCompareTool(arguments, environment, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace sodrava::test
