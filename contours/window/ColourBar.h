#pragma once
#include <QWidget>

#include "contours/Levels.h"

namespace sodrava {

// The key of the contours' colours: one block per band, low values at the bottom, each bound
// labelled with its value; it says when the bands are logarithmic.
class ColourBar : public QWidget {
public:
    explicit ColourBar(char decimalSeparator, QWidget* parent = nullptr);

    void SetLevels(ContourLevels levels);
    const ContourLevels& Levels() const { return levels_; }
    // The labels the bar shows, from the bottom up.
    QStringList Labels() const;
    // The lines above it: what the colours stand for, and the scale when it is logarithmic.
    QStringList Heading() const;

    QSize sizeHint() const override { return {96, 380}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Every bound, or every second one where the bands are too low for a line each.
    int LabelStep() const;
    QRect BarRect() const;

    char decimalSeparator_;
    ContourLevels levels_;
};

}  // namespace sodrava
