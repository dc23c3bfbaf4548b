// sodrava-report: the HTML report of a comparison folder, in the user's language.
#include <iostream>
#include <string>
#include <vector>

#include "compare/Report.h"
#include "language/Language.h"

int main(int argc, char** argv)
{
    sodrava::UseEnvironmentLanguage();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return sodrava::compare::RunReportTool(arguments, std::cout, std::cerr);
}
