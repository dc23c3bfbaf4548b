#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>

class QEventLoop;

namespace sodrava {

class StopRequest;

// The pace at which a run shows its trials, so that a class can follow a method's choices: from
// one trial a second to full speed, paused, or one trial at a time. The run itself is not
// changed, only held between trials while the program goes on taking events.
class TrialPace : public QObject {
    Q_OBJECT
public:
    // Speeds 0 .. kFullSpeed - 1 are trials per second; kFullSpeed shows them as they come.
    static constexpr int kFullSpeed = 9;
    static int TrialsPerSecond(int speed);
    static QString SpeedText(int speed);

    // show: puts every trial drawn so far on screen before a wait.
    explicit TrialPace(int speed, std::function<void()> show, QObject* parent = nullptr);

    int Speed() const { return speed_; }
    bool Paused() const { return paused_; }
    void SetSpeed(int speed);
    void SetPaused(bool paused);
    // Pauses the run, if it is not, after exactly one more trial.
    void Step();
    // A stop was asked for: the trial waiting goes on, so that the run can end after it.
    void Wake();

    // Before each trial is shown: returns once it is its turn or the run is to stop.
    void BeforeTrial(const StopRequest& stop);

signals:
    void Changed();
    // The run waits paused for a step or a resume.
    void Held();

private:
    void Wait(int milliseconds);

    int speed_;
    bool paused_ = false;
    int steps_ = 0;  // trials let through while paused
    std::function<void()> show_;
    QElapsedTimer sinceTrial_;
    QEventLoop* waiting_ = nullptr;
};

}  // namespace sodrava
