#pragma once
#include <exception>

#include "numerics/Messages.h"
#include "numerics/FloatFlags.h"

class QWidget;

namespace sodrava {

// Shows the core's message boxes as application-modal Qt boxes over the main window. During a
// run, an error box (the line search's warnings, which can come by the thousand) offers
// "Daugiau nerodyti per šį skaičiavimą": once ticked, the run's further error boxes are counted
// instead of shown.
class QtMessagePresenter : public MessagePresenter {
public:
    explicit QtMessagePresenter(QWidget* parent) : parent_(parent) {}
    void Show(const MessageBox& box) override;

    void BeginRun();
    // How many boxes of the run were not shown.
    int EndRun();

private:
    QWidget* parent_;
    bool running_ = false;
    bool muted_ = false;
    int notShown_ = 0;
};

// The application's standard error box: a critical box, caption "Sodrava", the error's text.
void ShowErrorBox(QWidget* parent, const std::exception& error);

// Where the windows' handlers report what they caught.
class ErrorSink {
public:
    virtual ~ErrorSink() = default;
    virtual void Report(const std::exception& error) = 0;
};

// The standard error box over a given window.
class ErrorBoxSink : public ErrorSink {
public:
    explicit ErrorBoxSink(QWidget* parent) : parent_(parent) {}
    void Report(const std::exception& error) override { ShowErrorBox(parent_, error); }

private:
    QWidget* parent_;
};

// Runs a user action; an error it raises ends the action and goes to the sink, never into the
// event loop.
template <class Action>
void Guarded(ErrorSink& sink, Action&& action)
{
    StartUserAction();
    try {
        action();
    } catch (const std::exception& error) {
        sink.Report(error);
    }
}

}  // namespace sodrava
