#pragma once
#include <map>
#include <string>
#include <vector>

#include "app/StopRequest.h"
#include "support/TestSupport.h"

namespace sodrava::test {

struct ToolResult {
    int code = 0;
    std::string out;
    std::string err;
};

// sodrava-compare in-process, with the folder's "bkonfig.ini", the reference traces' sequence
// data, three cores and the given environment variables.
ToolResult RunCompare(const TempDir& dir, const std::vector<std::string>& arguments,
                      const StopRequest* stop = nullptr,
                      const std::map<std::string, std::string>& variables = {});

}  // namespace sodrava::test
