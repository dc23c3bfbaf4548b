// sodrava-report: the HTML report of a comparison folder.
#include <iostream>
#include <string>
#include <vector>

#include "compare/Report.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return sodrava::compare::RunReportTool(arguments, std::cout, std::cerr);
}
