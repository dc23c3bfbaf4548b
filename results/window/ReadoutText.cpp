/*
 * Fits a number into the width a line edit has for text. TextRoom measures that width from the
 * box's style, frame and margins, and FittedNumber takes such a width and tries ever shorter
 * forms. The metrics passed in have to be those of the font the box shows.
 */
#include "results/window/ReadoutText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "params/NumberText.h"

namespace sodrava {

QString FittedNumber(double value, const QString& whole, char decimalSeparator,
                     const QFontMetrics& metrics, int room)
{
    // Most values fit whole: the shorter forms are made only for those that do not.
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    constexpr int kFewerDigits = 14;
    QString text = whole;
    for (int digits = kFewerDigits; digits >= 1; --digits) {
        text = QString::fromStdString(FormatNumber(value, decimalSeparator, digits));
        if (metrics.horizontalAdvance(text) <= room)
            return text;
    }
    // Here text is the one-digit form, which was still too wide.
    return metrics.elidedText(text, Qt::ElideRight, room);
}

int TextRoom(const QLineEdit& box)
{
    constexpr int kInnerMargin = 2;  // the line edit's own, each side
    QStyleOptionFrame option;
    option.initFrom(&box);
    // initFrom does not set the frame width, and the style needs it to take the frame off the
    // contents.
    option.lineWidth = box.hasFrame()
                           ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box)
                           : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kInnerMargin;
}

}  // namespace sodrava
