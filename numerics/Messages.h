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
};

// The process-wide presenter the core shows its boxes through; without one they are dropped.
void SetMessagePresenter(MessagePresenter* presenter);
void ShowMessage(const MessageBox& box);

// Installs a presenter for the life of the object and restores the previous one.
class ScopedMessagePresenter {
public:
    explicit ScopedMessagePresenter(MessagePresenter& presenter);
    ~ScopedMessagePresenter();
    ScopedMessagePresenter(const ScopedMessagePresenter&) = delete;
    ScopedMessagePresenter& operator=(const ScopedMessagePresenter&) = delete;

private:
    MessagePresenter* previous_;
};

}  // namespace sodrava
