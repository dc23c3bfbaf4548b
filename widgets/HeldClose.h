#pragma once
#include <QCloseEvent>

#include <utility>

namespace sodrava {

// For a window a run goes on in: a close asked for meanwhile (from inside a message box, or while
// the run delivers pending events) waits until the run has returned.
class HeldClose {
public:
    void BeginRun() { running_ = true; }
    // The run has returned: whether a close was asked for during it, which is due now.
    bool EndRun()
    {
        running_ = false;
        return std::exchange(held_, false);
    }
    bool Running() const { return running_; }

    // The window's closeEvent: accepts the close, or holds it while the run goes on.
    void Close(QCloseEvent* event)
    {
        if (!running_) {
            event->accept();
            return;
        }
        held_ = true;
        event->ignore();
    }

private:
    bool running_ = false;
    bool held_ = false;
};

}  // namespace sodrava
