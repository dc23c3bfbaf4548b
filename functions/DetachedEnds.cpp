#include "functions/DetachedEnds.h"

namespace sodrava {

DetachedEnds::~DetachedEnds()
{
    hurry_.Request();
    endings_.clear();
}

void DetachedEnds::Add(std::unique_ptr<RunObjective> objective)
{
    // Those already over are joined here, so that a long session keeps no thread per run.
    std::erase_if(endings_, [](const Ending& ending) { return ending.done->load(); });
    if (!objective)
        return;
    objective->LeaveRun(&hurry_);
    auto done = std::make_shared<std::atomic<bool>>(false);
    endings_.push_back({done, std::jthread([objective = std::move(objective), done]() mutable {
                            objective.reset();
                            done->store(true);
                        })});
}

}  // namespace sodrava
