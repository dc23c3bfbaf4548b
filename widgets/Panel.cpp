/*
 * Paints a panel's bevels and caption and shares out its area among child widgets. Arrange records
 * a placement and lays out at once, and each resize lays out again from the same list, so the
 * geometry follows from that list and the current size. Layout and painting both work inward from
 * the full rectangle by the bevel widths, and these must agree or children would cover the bevels.
 */
#include "widgets/Panel.h"

#include <QPainter>

namespace sodrava {

namespace {

int Width(Bevel bevel) { return bevel == Bevel::None ? 0 : 1; }

void DrawBevel(QPainter& painter, QRect& area, Bevel bevel, const QPalette& palette)
{
    if (bevel == Bevel::None)
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor& topLeft = bevel == Bevel::Raised ? light : shadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? shadow : light;
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), topLeft);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), topLeft);
    // Drawn after the top and left lines, so the top right and bottom left corner pixels take this
    // colour.
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), bottomRight);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), bottomRight);
    // Shrinks the caller's rectangle, so that the next bevel, and then the caption, fall inside
    // the lines just drawn.
    area.adjust(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent, Bevel outer, Bevel inner, const QString& caption)
    : QWidget(parent), outer_(outer), inner_(inner), caption_(caption)
{
    // Painted, not a label: screen readers take it from here.
    setAccessibleName(caption);
}

void Panel::Arrange(QWidget* child, Align align, int extent)
{
    placements_.push_back({child, align, extent});
    Layout();
}

void Panel::resizeEvent(QResizeEvent*) { Layout(); }

void Panel::Layout()
{
    // For example, two visible bevels on a 100 by 60 panel give an inset of 2 and leave 96 by 56
    // pixels.
    const int inset = Width(outer_) + Width(inner_);
    QRect free = rect().adjusted(inset, inset, -inset, -inset);
    // The sides are served in this order whatever the order of the Arrange calls; within one side,
    // the child arranged first lies nearest the edge.
    for (const Align align : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
        for (const Placement& p : placements_) {
            if (p.align != align)
                continue;
            switch (align) {
            case Align::Top:
                p.child->setGeometry(free.left(), free.top(), free.width(), p.extent);
                free.setTop(free.top() + p.extent);
                break;
            case Align::Bottom:
                // QRect::bottom() is the last row inside, hence the 1: with rows 0 to 59 free and
                // an extent of 10, the strip starts at 50 and the free area then ends at 49.
                p.child->setGeometry(free.left(), free.bottom() + 1 - p.extent, free.width(),
                                     p.extent);
                free.setBottom(free.bottom() - p.extent);
                break;
            case Align::Left:
                p.child->setGeometry(free.left(), free.top(), p.extent, free.height());
                free.setLeft(free.left() + p.extent);
                break;
            case Align::Right:
                p.child->setGeometry(free.right() + 1 - p.extent, free.top(), p.extent,
                                     free.height());
                free.setRight(free.right() - p.extent);
                break;
            case Align::Client:
                // Takes nothing from the free area, so several client children would all get the
                // same rectangle.
                p.child->setGeometry(free);
                break;
            }
            // A hidden panel gets its resize event only when shown; the plot bitmaps are made
            // from the sizes before that.
            if (auto* panel = qobject_cast<Panel*>(p.child))
                panel->Layout();
        }
    }
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    painter.fillRect(area, palette().color(QPalette::Button));
    DrawBevel(painter, area, outer_, palette());
    DrawBevel(painter, area, inner_, palette());
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(area, Qt::AlignCenter, caption_);
    }
}

}  // namespace sodrava
