#include "numerics/Messages.h"

namespace sodrava {

namespace {
MessagePresenter* currentPresenter = nullptr;
}

void SetMessagePresenter(MessagePresenter* presenter) { currentPresenter = presenter; }

void ShowMessage(const MessageBox& box)
{
    if (currentPresenter)
        currentPresenter->Show(box);
}

ScopedMessagePresenter::ScopedMessagePresenter(MessagePresenter& presenter)
    : previous_(currentPresenter)
{
    currentPresenter = &presenter;
}

ScopedMessagePresenter::~ScopedMessagePresenter() { currentPresenter = previous_; }

}  // namespace sodrava
