#pragma once
#include <string>

namespace sodrava {

enum class MessageButtons { Ok, YesNoCancel };
enum class MessageIcon { None, Error, Information };

// A modal message box that the core asks the front end to show; texts are UTF-8.
struct MessageBox {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const MessageBox&) const = default;
};

// Shows a message box and waits until the user closes it; the answer is never used.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void Show(const MessageBox& box) = 0;
    // Why a run ended before its budget, by its method's own rule: a word that needs no answer.
    // Shown as a box unless the front end has a quieter place for it.
    virtual void Note(const MessageBox& box) { Show(box); }
};

// Shows the box through presenter; without one it is dropped.
void ShowMessage(MessagePresenter* presenter, const MessageBox& box);
// The same for a note.
void ShowNote(MessagePresenter* presenter, const MessageBox& box);

}  // namespace sodrava
