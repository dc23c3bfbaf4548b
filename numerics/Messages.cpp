/*
 * Lets callers report a message without checking for a presenter themselves.
 */
#include "numerics/Messages.h"

namespace sodrava {

void ShowMessage(MessagePresenter* presenter, const MessageBox& box)
{
    if (presenter)
        presenter->Show(box);
}

}  // namespace sodrava
