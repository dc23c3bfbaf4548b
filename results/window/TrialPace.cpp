/*
 * Holds a run back between trials by turning a nested event loop until the next trial is due.
 * BeforeTrial sleeps in Wait; a change of speed, pause or step made by an event handled there
 * quits the loop, and BeforeTrial then judges the new state from the start.
 */
#include "results/window/TrialPace.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <utility>

#include "app/StopRequest.h"
#include "language/window/QtTr.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

// Indexed by speed. There is no entry for kFullSpeed, and at() throws for it, so full speed is
// tested for first.
constexpr std::array<int, TrialPace::kFullSpeed> kTrialsPerSecond{1,  2,   5,   10, 20,
                                                                  50, 100, 200, 500};

}  // namespace

int TrialPace::TrialsPerSecond(int speed) { return kTrialsPerSecond.at(std::size_t(speed)); }

QString TrialPace::SpeedText(int speed)
{
    if (speed >= kFullSpeed)
        return QTr("visu greičiu");
    const int n = TrialsPerSecond(speed);
    return QTrN(n, "%1 bandymas/s", "%1 bandymai/s", "%1 bandymų/s").arg(n);
}

TrialPace::TrialPace(int speed, std::function<void()> show, QObject* parent)
    : QObject(parent), speed_(std::clamp(speed, 0, kFullSpeed)), show_(std::move(show))
{}

void TrialPace::SetSpeed(int speed)
{
    speed_ = std::clamp(speed, 0, kFullSpeed);
    Wake();
    emit Changed();
}

void TrialPace::SetPaused(bool paused)
{
    paused_ = paused;
    // Steps not yet used are dropped on pausing and on resuming alike.
    steps_ = 0;
    Wake();
    emit Changed();
}

void TrialPace::Step()
{
    if (!paused_)
        SetPaused(true);
    ++steps_;
    Wake();
}

void TrialPace::Wake()
{
    if (waiting_)
        waiting_->quit();
}

void TrialPace::BeforeTrial(const StopRequest& stop)
{
    bool shown = false;
    const auto showOnce = [&] {
        if (!std::exchange(shown, true) && show_)
            show_();
    };
    while (!stop.Requested()) {
        if (paused_) {
            if (steps_ > 0) {
                --steps_;
                break;
            }
            showOnce();
            emit Held();
            // A slot of Held may already have resumed, stepped or stopped the run. Its Wake found
            // no loop to quit, so waiting now would miss it.
            if (paused_ && steps_ == 0 && !stop.Requested())
                Wait(-1);
            continue;
        }
        if (speed_ >= kFullSpeed || !sinceTrial_.isValid())
            break;
        // At 20 trials a second the gap is 1000 / 20 = 50 ms; with 30 ms gone since the last
        // trial, 20 are left.
        const qint64 left = 1000 / TrialsPerSecond(speed_) - sinceTrial_.elapsed();
        if (left <= 0)
            break;
        showOnce();
        Wait(int(left));
    }
    sinceTrial_.start();
}

void TrialPace::Wait(int milliseconds)
{
    QEventLoop loop;
    waiting_ = &loop;
    if (milliseconds >= 0)
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    {
        const FloatFlagsGuard eventHandlers;
        loop.exec();
    }
    waiting_ = nullptr;
}

}  // namespace sodrava
