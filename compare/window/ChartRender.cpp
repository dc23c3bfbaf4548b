/*
 * Paints laid-out chart scenes with a QPainter. DrawChart has the chart laid out for the target
 * area, and DrawScene maps the scene's units onto that area and hands each item to the Draw
 * overload for its type. The overloads turn outlines into filled and stroked painter paths and
 * place text by its anchor and angle. They share nothing but the painter, whose state DrawScene
 * saves before and restores after.
 */
#include "compare/window/ChartRender.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

QColor Colour(charts::Rgb rgb, double opacity = 1.0)
{
    QColor colour(rgb.r, rgb.g, rgb.b);
    colour.setAlphaF(float(opacity));
    return colour;
}

void Draw(QPainter& painter, const charts::Path& path)
{
    // points[0] is read right below, so a path without points has to leave here.
    if (path.points.empty())
        return;
    QPainterPath shape(QPointF(path.points[0].x, path.points[0].y));
    for (std::size_t i = 1; i < path.points.size(); ++i)
        shape.lineTo(path.points[i].x, path.points[i].y);
    if (path.closed)
        shape.closeSubpath();
    // An open path gets no fill even when one is set.
    if (path.fill && path.closed)
        painter.fillPath(shape, Colour(path.fill->colour, path.fill->opacity));
    if (path.stroke) {
        QPen pen(Colour(path.stroke->colour, path.stroke->opacity), path.width, Qt::SolidLine,
                 Qt::FlatCap, Qt::RoundJoin);
        // A dash of 6 units under a pen 2 units wide becomes 3. An odd list is appended to itself,
        // since Qt wants dash and gap in pairs: three entries become six.
        if (!path.dashes.empty()) {
            // Qt counts dashes in pen widths.
            QList<qreal> pattern;
            for (double d : path.dashes)
                pattern << d / path.width;
            if (pattern.size() % 2)
                pattern << pattern;
            pen.setDashPattern(pattern);
        }
        painter.strokePath(shape, pen);
    }
}

void Draw(QPainter& painter, const charts::Text& text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Rounds to the nearest whole pixel, 11.5 to 12, and never below 1, as Qt refuses a pixel size
    // of 0.
    font.setPixelSize(std::max(1, int(text.size + 0.5)));
    font.setBold(text.bold);
    painter.setFont(font);
    painter.setPen(Colour(text.colour));
    const QString shown = QString::fromStdString(text.text);
    const double width = QFontMetricsF(font).horizontalAdvance(shown);
    // The text is drawn from its left end, so the anchor becomes a shift: a middle-anchored text
    // 40 wide starts at -20, an end-anchored one at -40.
    const double shift = text.anchor == charts::Anchor::Start    ? 0.0
                         : text.anchor == charts::Anchor::Middle ? -width / 2
                                                                 : -width;
    painter.save();
    // Moving to the anchor before rotating makes the text turn about it, and the shift then runs
    // along the rotated baseline. Qt's positive angles turn clockwise, so the minus makes
    // text.angle counterclockwise.
    painter.translate(text.at.x, text.at.y);
    painter.rotate(-text.angle);
    painter.drawText(QPointF(shift, 0.0), shown);
    painter.restore();
}

}  // namespace

void DrawScene(QPainter& painter, const QRectF& area, const charts::Scene& scene)
{
    // Qt's pixel arithmetic may raise flags of its own; none of them belongs to a run.
    const FloatFlagsGuard painting;
    painter.save();
    painter.translate(area.topLeft());
    // A scene without a size is painted unscaled, which avoids the division by zero. A scene 400
    // wide in an area 800 wide is drawn at twice its size.
    if (scene.width > 0 && scene.height > 0)
        painter.scale(area.width() / scene.width, area.height() / scene.height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Items are painted in list order, so later ones cover earlier ones. A new item type needs its
    // own Draw overload or this does not compile.
    for (const charts::Item& item : scene.items)
        std::visit([&painter](const auto& part) { Draw(painter, part); }, item);
    painter.restore();
}

void DrawChart(QPainter& painter, const QRectF& area, const charts::Chart& chart)
{
    DrawScene(painter, area, charts::Layout(chart, area.width(), area.height()));
}

}  // namespace sodrava
