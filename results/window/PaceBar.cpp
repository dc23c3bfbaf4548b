/*
 * Shows the pause, step and speed controls of a paced run and keeps them in line with a TrialPace.
 * That object holds the state: clicks and slider moves go into it, and its Changed signal comes
 * back through Show. It is held by reference, so it has to outlive the bar.
 */
#include "results/window/PaceBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

#include "language/window/QtTr.h"
#include "results/window/TrialPace.h"
#include "widgets/RunInput.h"

namespace sodrava {

PaceSlider::PaceSlider(int speed, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Slider = new QSlider(Qt::Horizontal, this);
    Slider->setRange(0, TrialPace::kFullSpeed);
    Slider->setPageStep(1);
    Slider->setTickPosition(QSlider::TicksBelow);
    Text = new QLabel(this);
    // As wide as its widest text, so the slider does not move as the text changes.
    int widest = 0;
    for (int s = 0; s <= TrialPace::kFullSpeed; ++s)
        widest = std::max(widest, Text->fontMetrics().horizontalAdvance(TrialPace::SpeedText(s)));
    Text->setMinimumWidth(widest);
    row->addWidget(Slider, 1);
    row->addWidget(Text);
    // Changes made in code pass through here too, since QSlider emits valueChanged whenever the
    // value differs from the one before.
    connect(Slider, &QSlider::valueChanged, this, [this](int value) {
        Text->setText(TrialPace::SpeedText(value));
        emit SpeedChanged(value);
    });
    Slider->setValue(speed);
    // A speed of 0 is the slider's starting value and emits nothing, so the label is filled here.
    // Reading the slider back gives the speed as Qt has held it to the range.
    Text->setText(TrialPace::SpeedText(Slider->value()));
    setToolTip(QTr("Kiek bandymų per sekundę rodo pakartojimas"));
}

int PaceSlider::Speed() const { return Slider->value(); }

void PaceSlider::SetSpeed(int speed) { Slider->setValue(speed); }

PaceBar::PaceBar(TrialPace& pace, QWidget* parent) : QWidget(parent), pace_(pace)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    PauseButton = new QPushButton(this);
    StepButton = new QPushButton(QTr("Žingsnis"), this);
    StepButton->setToolTip(QTr("Parodyti vieną bandymą ir sustoti"));
    Speed = new PaceSlider(pace.Speed(), this);
    row->addWidget(PauseButton);
    row->addWidget(StepButton);
    row->addWidget(Speed, 1);
    connect(PauseButton, &QPushButton::clicked, this, [this] { pace_.SetPaused(!pace_.Paused()); });
    connect(StepButton, &QPushButton::clicked, this, [this] { pace_.Step(); });
    connect(Speed, &PaceSlider::SpeedChanged, this, [this](int speed) { pace_.SetSpeed(speed); });
    connect(&pace_, &TrialPace::Changed, this, &PaceBar::Show);
    Show();
    RunInputGate::LetThrough(this);
}

void PaceBar::Show()
{
    PauseButton->setText(pace_.Paused() ? QTr("Tęsti") : QTr("Pauzė"));
    // When Changed follows the slider's own move, the value is already set and QSlider emits
    // nothing, so slider and pace do not call each other without end.
    Speed->SetSpeed(pace_.Speed());
}

}  // namespace sodrava
