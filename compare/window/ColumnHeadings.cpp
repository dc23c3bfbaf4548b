/*
 * Maps the column names of the comparison's CSV files to the headings shown in the window's
 * tables, with the column's own name as the fallback.
 */
#include "compare/window/ColumnHeadings.h"

#include <map>

#include "language/window/QtTr.h"

namespace sodrava {

QString ColumnHeading(const std::string& column)
{
    // The table is built once, at the first call, and holds untranslated keys. The translation
    // happens in the lookup below, at each call, so the table itself is not tied to a language.
    // The keys have to match the file's column names letter for letter, since the search is exact.
    static const std::map<std::string, const char*> headings = {
        {"method", TrKey("Metodas")},
        {"function", TrKey("Funkcija")},
        {"dim", "N"},
        {"run", TrKey("Paleidimas")},
        {"runs", TrKey("Paleidimai")},
        {"trials", TrKey("Bandymai")},
        {"budget", "IT"},
        {"final_best", TrKey("Geriausia f")},
        {"final_gap", TrKey("Atotrūkis")},
        {"messages", TrKey("Pranešimai")},
        {"fstar", "f*"},
        {"fstar_known", TrKey("f* žinoma")},
        {"success_rate", TrKey("Sėkmė")},
        {"ert_1e-2", "ERT 1e-2"},
        {"ert_1e-4", "ERT 1e-4"},
        {"ert_1e-6", "ERT 1e-6"},
        {"gap_median", TrKey("Atotr. mediana")},
        {"gap_q1", TrKey("Atotr. Q1")},
        {"gap_q3", TrKey("Atotr. Q3")},
        {"gap_best", TrKey("Atotr. mažiausias")},
        {"gap_worst", TrKey("Atotr. didžiausias")},
        {"runtime_1e-2_median", TrKey("Iki 1e-2 (med.)")},
        {"runtime_1e-4_median", TrKey("Iki 1e-4 (med.)")},
        {"runtime_1e-6_median", TrKey("Iki 1e-6 (med.)")},
        {"method_a", TrKey("Metodas A")},
        {"method_b", TrKey("Metodas B")},
        {"n_a", "n A"},
        {"n_b", "n B"},
        {"u", "U"},
        {"z", "z"},
        {"p", "p"},
        {"p_holm", "p (Holm)"},
    };
    // A name not listed, such as "instance", comes back unchanged, so a new column shows up in the
    // window even before it has a heading here.
    const auto found = headings.find(column);
    return found != headings.end() ? QTr(found->second)
                                   : QString::fromStdString(column);
}

}  // namespace sodrava
