#pragma once
#include <memory>
#include <string>

#include "functions/RunObjective.h"

namespace sodrava {

// A typed formula over x1..xN: + - * / ^, parentheses, pi, e, and the usual functions (sin ...
// sqrt, abs, min, max, sum, log = ln, log10), a period for decimals and a comma between
// arguments whatever the locale. Parsed here, once; each Value only evaluates it.
// Throws FunctionError for an empty formula, one that does not parse (with the character
// position and what is wrong), and one that names a variable outside x1..xN (naming it and N).
std::unique_ptr<RunObjective> MakeFormulaObjective(const std::string& text, int N);

}  // namespace sodrava
