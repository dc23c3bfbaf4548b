/*
 * Filters the events of the whole application for as long as a gate object lives. The constructor
 * installs the filter and the destructor removes it; in between, Deliver pumps the event loop and
 * eventFilter passes, swallows or turns into a stop request each input event it meets. Exempt
 * objects carry a dynamic property, set by LetThrough and looked up by the filter.
 */
#include "widgets/RunInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include <utility>

#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

bool IsUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool Within(const QWidget* outer, const QWidget* widget)
{
    // A widget is not its own ancestor, hence the separate equality test; null on either side
    // gives false.
    return outer && widget && (outer == widget || outer->isAncestorOf(widget));
}

constexpr const char* kApartFromRuns = "sodravaApartFromRuns";

// Within a window let through, or the frame around one; popups have their owner as parent.
bool LetThroughWidget(const QWidget* widget)
{
    // Unlike isAncestorOf, this walk goes on past window boundaries, so a popup reaches its owner.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(kApartFromRuns).toBool())
            return true;
        // The frame is the parent of the marked window, so a click on its title bar never meets
        // the mark on the way up and has to look down at the content.
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(w);
            frame && frame->widget() && frame->widget()->property(kApartFromRuns).toBool())
            return true;
    }
    return false;
}

}  // namespace

void RunInputGate::LetThrough(QObject* window) { window->setProperty(kApartFromRuns, true); }

RunInputGate::RunInputGate(QWidget* runWindow, QWidget* stopButton, std::function<void()> stop)
    : runWindow_(runWindow), stopButton_(stopButton), stop_(std::move(stop))
{
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    qApp->installEventFilter(this);
}

RunInputGate::~RunInputGate()
{
    qApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

void RunInputGate::Deliver()
{
    const FloatFlagsGuard eventHandlers;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool RunInputGate::InRunWindow(const QWidget* widget) const
{
    // The pointer turns null if the window is destroyed during the run.
    if (!runWindow_)
        return false;
    auto* frame = qobject_cast<QMdiSubWindow*>(runWindow_->parentWidget());
    return Within(frame ? static_cast<QWidget*>(frame) : runWindow_.data(), widget);
}

bool RunInputGate::eventFilter(QObject* receiver, QEvent* event)
{
    if (!IsUserInput(*event))
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Swallowing input at the window would also cut off the widgets let through below. Other
    // non-widget receivers, such as a shortcut, need the mark themselves.
    if (!widget)  // a window passes input on to its widgets
        return !receiver->isWindowType() && !receiver->property(kApartFromRuns).toBool();
    // A message box of the run waits for its answer.
    if (Within(QApplication::activeModalWidget(), widget) || LetThroughWidget(widget))
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && InRunWindow(widget)) {
        if (stop_)
            stop_();
        // Esc is consumed even when no stop function was given.
        return true;
    }
    // True drops the event; a null stop button makes Within false, so isVisible is not reached.
    return !(Within(stopButton_, widget) && stopButton_->isVisible());
}

}  // namespace sodrava
