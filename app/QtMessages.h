#pragma once
#include <exception>

#include "numerics/Messages.h"

class QWidget;

namespace sodrava {

// Shows the core's message boxes as application-modal Qt boxes over the main window.
class QtMessagePresenter : public MessagePresenter {
public:
    explicit QtMessagePresenter(QWidget* parent) : parent_(parent) {}
    void Show(const MessageBox& box) override;

private:
    QWidget* parent_;
};

// The application's standard error box: a critical box, caption "Sodrava", the error's text.
void ShowErrorBox(QWidget* parent, const std::exception& error);

}  // namespace sodrava
