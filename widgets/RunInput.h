#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace sodrava {

// The user's input while a run goes on: it is dropped, not kept for later, so nothing the user
// did during the run (a second RUN, clicks into other windows) happens after it. What gets
// through: a message box the run shows, the run window's stop button, Esc in the run window,
// which asks the run to stop, and the windows that work apart from the run. The busy cursor
// shows meanwhile.
class RunInputGate : public QObject {
public:
    // A window that touches no run (its work goes on threads of its own) keeps taking input
    // while a run goes on, and so do its frame and popups; so does a shortcut let through.
    static void LetThrough(QObject* window);

    // runWindow: the results window of the run; stopButton: may be null; stop: what Esc does.
    RunInputGate(QWidget* runWindow, QWidget* stopButton, std::function<void()> stop);
    ~RunInputGate() override;
    RunInputGate(const RunInputGate&) = delete;
    RunInputGate& operator=(const RunInputGate&) = delete;

    // Delivers what is pending (paints, timers, the stop button) and drops the user's input; the
    // run calls it before the gate goes, so input that came since the last call is dropped too.
    void Deliver();

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    bool InRunWindow(const QWidget* widget) const;

    QPointer<QWidget> runWindow_;
    QPointer<QWidget> stopButton_;
    std::function<void()> stop_;
};

}  // namespace sodrava
