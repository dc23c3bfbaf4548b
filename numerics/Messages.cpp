/*
 * Forwards boxes and notes to the front end, so callers may pass a null presenter.
 */
#include "numerics/Messages.h"

namespace sodrava {

void ShowMessage(MessagePresenter* presenter, const MessageBox& box)
{
    if (presenter)
        presenter->Show(box);
}

void ShowNote(MessagePresenter* presenter, const MessageBox& box)
{
    if (presenter)
        presenter->Note(box);
}

}  // namespace sodrava
