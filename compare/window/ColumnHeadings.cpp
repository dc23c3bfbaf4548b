/*
 * Translates the column names of the comparison's files into the headings shown in the window,
 * through one fixed table searched by exact name.
 */
#include "compare/window/ColumnHeadings.h"

#include <map>

namespace sodrava {

QString ColumnHeading(const std::string& column)
{
    // Built on the first call and kept for later ones. The keys must match the file's column names
    // letter for letter, case included; a renamed column would fall back to its raw name.
    static const std::map<std::string, const char*> headings = {
        {"method", "Metodas"},
        {"function", "Funkcija"},
        {"dim", "N"},
        {"run", "Paleidimas"},
        {"runs", "Paleidimai"},
        {"trials", "Bandymai"},
        {"budget", "IT"},
        {"final_best", "Geriausia f"},
        {"final_gap", "Atotrūkis"},
        {"messages", "Pranešimai"},
        {"fstar", "f*"},
        {"fstar_known", "f* žinoma"},
        {"success_rate", "Sėkmė"},
        {"ert_1e-2", "ERT 1e-2"},
        {"ert_1e-4", "ERT 1e-4"},
        {"ert_1e-6", "ERT 1e-6"},
        {"gap_median", "Atotr. mediana"},
        {"gap_q1", "Atotr. Q1"},
        {"gap_q3", "Atotr. Q3"},
        {"gap_best", "Atotr. mažiausias"},
        {"gap_worst", "Atotr. didžiausias"},
        {"runtime_1e-2_median", "Iki 1e-2 (med.)"},
        {"runtime_1e-4_median", "Iki 1e-4 (med.)"},
        {"runtime_1e-6_median", "Iki 1e-6 (med.)"},
        {"method_a", "Metodas A"},
        {"method_b", "Metodas B"},
        {"n_a", "n A"},
        {"n_b", "n B"},
        {"u", "U"},
        {"z", "z"},
        {"p", "p"},
        {"p_holm", "p (Holm)"},
    };
    // Both branches decode UTF-8, which the Lithuanian letters in the table need.
    const auto found = headings.find(column);
    return found != headings.end() ? QString::fromUtf8(found->second)
                                   : QString::fromStdString(column);
}

}  // namespace sodrava
