/*
 * Settles text that the spin box does not accept, before Qt's own handling can revert it. Leaving
 * the box and pressing Enter both go through Settled.
 */
#include "widgets/RangeSpin.h"

#include <QKeyEvent>

#include <algorithm>

#include "language/window/QtTr.h"

namespace sodrava {

RangeSpin::RangeSpin(int least, int most, int value, QWidget* parent) : QSpinBox(parent)
{
    setRange(least, most);
    setValue(std::clamp(value, least, most));
}

int RangeSpin::Settled()
{
    if (hasAcceptableInput())
        return value();
    const QString typed = cleanText();
    bool whole = false;
    const qlonglong number = typed.toLongLong(&whole);
    // In a range of 10 to 100, a typed 5 becomes 10. Empty text, or a number too long for 64 bits,
    // fails to parse and keeps value().
    const int taken = whole ? int(std::clamp<qlonglong>(number, minimum(), maximum())) : value();
    setValue(taken);
    emit Pulled(QTr("%1: „%2“ netinka (leidžiama nuo %3 iki %4), imama %5")
                    .arg(accessibleName(), typed)
                    .arg(minimum())
                    .arg(maximum())
                    .arg(taken));
    return taken;
}

void RangeSpin::focusOutEvent(QFocusEvent* event)
{
    // Must precede the base handler, which may replace the typed text.
    Settled();
    QSpinBox::focusOutEvent(event);
}

void RangeSpin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Settled();
    QSpinBox::keyPressEvent(event);
}

}  // namespace sodrava
