#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace sodrava {

class TrialPace;

// A speed from one trial a second to full speed, with its text beside it.
class PaceSlider : public QWidget {
    Q_OBJECT
public:
    PaceSlider(int speed, QWidget* parent);

    int Speed() const;
    void SetSpeed(int speed);

    QSlider* Slider;
    QLabel* Text;

signals:
    void SpeedChanged(int speed);
};

// The controls of a paced run in its results window: pause or resume, one trial, the speed.
// They take input while the run goes on.
class PaceBar : public QWidget {
    Q_OBJECT
public:
    PaceBar(TrialPace& pace, QWidget* parent);

    QPushButton* PauseButton;
    QPushButton* StepButton;
    PaceSlider* Speed;

private:
    void Show();

    TrialPace& pace_;
};

}  // namespace sodrava
