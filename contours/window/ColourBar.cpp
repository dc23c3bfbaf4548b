/*
 * Paints the colour key: heading lines, a block for each band and labels beside the bounds.
 * SetLevels stores the bounds and asks for a repaint, and paintEvent then works the layout out
 * afresh from the widget's height. Labels and paintEvent both take their step from LabelStep,
 * which keeps each text beside its own bound.
 */
#include "contours/window/ColourBar.h"

#include <QPainter>

#include <utility>

#include "contours/Raster.h"
#include "contours/window/ContourMap.h"
#include "language/window/QtTr.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

constexpr int kBarWidth = 16, kTop = 40, kBottom = 34;

}  // namespace

ColourBar::ColourBar(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator)
{
    setMinimumWidth(80);
}

void ColourBar::SetLevels(ContourLevels levels)
{
    levels_ = std::move(levels);
    update();
}

QRect ColourBar::BarRect() const { return QRect(4, kTop, kBarWidth, height() - kTop - kBottom); }

int ColourBar::LabelStep() const
{
    const int bands = levels_.Bands();
    if (bands == 0)
        return 1;
    // At a height of 380 the bar has 306 pixels: 12 bands get 25 each, enough for a 16-pixel line,
    // while 30 bands get 10 and so a step of 2.
    return BarRect().height() / bands >= fontMetrics().height() ? 1 : 2;
}

QStringList ColourBar::Labels() const
{
    QStringList labels;
    const int step = LabelStep();
    for (int k = 0; k <= levels_.Bands(); k += step)
        labels << ShortNumber(levels_.bounds[k], decimalSeparator_);
    return labels;
}

QStringList ColourBar::Heading() const
{
    QStringList lines{QTr("Reikšmė")};
    if (levels_.logarithmic)
        lines << QTr("log. skalė");
    return lines;
}

void ColourBar::paintEvent(QPaintEvent*)
{
    const FloatFlagsGuard painting;
    QPainter painter(this);
    const QFontMetrics metrics = painter.fontMetrics();
    const QStringList heading = Heading();
    for (int i = 0; i < heading.size(); ++i)
        painter.drawText(QRect(0, 4 + i * metrics.height(), width(), metrics.height()),
                         Qt::AlignLeft, heading[i]);
    const int bands = levels_.Bands();
    // Without bands just the heading is drawn; going on would divide by zero in yOf.
    if (bands == 0)
        return;
    const QRect bar = BarRect();
    // Multiplying before dividing keeps rounding from adding up: with 306 pixels and 4 bands,
    // bound 1 lies 76 above the bottom and bound 4 the full 306.
    const auto yOf = [&](int bound) { return bar.bottom() - bar.height() * bound / bands; };
    for (int k = 0; k < bands; ++k) {
        const Rgb c = BandColour(k, bands);
        // Both corner points belong to the rectangle, so neighbouring blocks overlap by one pixel
        // row and no gap shows between them.
        painter.fillRect(QRect(QPoint(bar.left(), yOf(k + 1)), QPoint(bar.right(), yOf(k))),
                         QColor(c.red, c.green, c.blue));
    }
    painter.setPen(Qt::black);
    // drawRect outlines one pixel beyond the rectangle's width and height; the adjustment keeps
    // the frame on the bar's own edge.
    painter.drawRect(bar.adjusted(0, 0, -1, -1));
    const QStringList labels = Labels();
    const int step = LabelStep();
    for (int i = 0; i < labels.size(); ++i) {
        // i counts labels, not bounds: at a step of 2, label 3 stands at bound 6.
        const int y = yOf(i * step);
        painter.drawLine(bar.right(), y, bar.right() + 3, y);
        painter.drawText(
            QRect(bar.right() + 6, y - metrics.height() / 2, width(), metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
    }
}

}  // namespace sodrava
