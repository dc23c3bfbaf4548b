// sodrava-report's command line.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "compare/Report.h"
#include "language/Tr.h"

namespace sodrava::compare {

// Options and the folder may come in either order; usage errors return 2 before any file is
// touched, so 1 is left for a report that failed.
int RunReportTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    const char* const usage =
        TrTool("Naudojimas: sodrava-report APLANKAS [--output FAILAS]\n"
               "Įrašo palyginimo aplanko APLANKAS ataskaitą kaip vieną HTML puslapį (numatyta:\n"
               "APLANKAS/report.html).\n"
               "Išėjimo kodas: 0 įrašyta, 1 aplanko neįmanoma perskaityti arba failo įrašyti,\n"
               "2 netinkamas naudojimas.\n");
    std::optional<std::filesystem::path> folder, output;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help ends the scan at once, but a bad argument standing before it has already returned
        // 2.
        if (argument == "--help" || argument == "-h") {
            out << usage;
            return 0;
        }
        // A trailing --output without a value, or a second one in either form, fails these tests
        // and ends as an unexpected argument.
        if (argument == "--output" && i + 1 < arguments.size() && !output) {
            output = arguments[++i];
        } else if (argument.starts_with("--output=") && !output) {
            // 9 is the length of "--output=".
            output = argument.substr(9);
        } else if (!argument.starts_with("-") && !folder) {
            folder = argument;
        } else {
            err << Format(TrTool("sodrava-report: netikėtas argumentas „%1“\n"), argument) << usage;
            return 2;
        }
    }
    if (!folder) {
        err << TrTool("sodrava-report: kuris aplankas?\n") << usage;
        return 2;
    }
    try {
        // Dereferencing folder is sound only after the check above, as the default path is built
        // even when --output was given.
        WriteReport(*folder, output.value_or(*folder / kReportFile));
    } catch (const std::exception& error) {
        err << TrTool("klaida: ") << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace sodrava::compare
