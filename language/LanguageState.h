// The catalogues the chosen language reads, best first; none for the Lithuanian texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "language/Catalogue.h"

namespace sodrava {

struct LanguageState {
    std::string language;
    std::vector<std::shared_ptr<const Catalogue>> texts;
    std::vector<std::shared_ptr<const Catalogue>> toolTexts;
};

const LanguageState& CurrentLanguageState();

}  // namespace sodrava
