#include "methods/exkor.h"

namespace sodrava {

struct TExkoras {};

std::shared_ptr<TExkoras> NewExkorState() { return std::make_shared<TExkoras>(); }

void RunExkor(TExkoras&, RunContext&)
{
    throw Error("Metodas Exkor dar neprieinamas");
}

}  // namespace sodrava
