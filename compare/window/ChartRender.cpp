/*
 * Draws one ChartModel into a rectangle of any QPainter, so a widget and a picture file can share
 * the same drawing. DrawChart is the entry: it asks FrameFor for the plot area and the axis
 * ranges, then passes that ChartFrame to the axis, curve and legend helpers, which turn data into
 * pixels through ChartFrame::Map. The x axis is logarithmic; the y axis is logarithmic for gaps
 * and runs linearly from 0 to 1 otherwise. No drawing state is kept between calls.
 */
#include "compare/window/ChartRender.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "app/MethodTraits.h"
#include "numerics/FloatFlags.h"

namespace sodrava {

namespace {

// The smallest gap a chart tells apart from zero: below the finest target of the comparison.
constexpr double kLowestDecade = -10.0;
constexpr double kMarginLeft = 62.0, kMarginRight = 14.0, kMarginTop = 30.0, kMarginBottom = 42.0;
constexpr int kBandAlpha = 56;

// Zero, negative, infinite and NaN values all come back as the floor, since their logarithm has no
// place on an axis. With a floor of -10, 1e-3 gives -3, while 1e-12 and 0 both give -10.
double Log10OrFloor(double v, double floor)
{
    return v > 0.0 && std::isfinite(v) ? std::max(std::log10(v), floor) : floor;
}

// Lowest and highest finite positive value over every vertex and band edge of the model.
template <class Pick>
void Extent(const ChartModel& model, Pick pick, double& low, double& high)
{
    // If no value counts, low stays at +infinity and high at -infinity; FrameFor recognises a
    // chart without positive gaps by low > high.
    low = std::numeric_limits<double>::infinity();
    high = -low;
    for (const ChartCurve& curve : model.curves)
        for (const std::vector<double>* values : pick(curve))
            for (double v : *values)
                if (v > 0.0 && std::isfinite(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
}

// Decades from 0.01 to 1000 are written out, with -k decimals below one: k = -2 gives "0.01" and k
// = 3 gives "1000". Beyond them the label is short, as in "1e-3" or "1e4".
QString DecadeLabel(int k)
{
    if (k >= -2 && k <= 3)
        return QString::number(std::pow(10.0, k), 'f', std::max(0, -k));
    return QStringLiteral("1e%1").arg(k);
}

QPolygonF Line(const ChartFrame& frame, const std::vector<double>& x, const std::vector<double>& y)
{
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(x.size()));
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        line << frame.Map(x[i], y[i]);
    return line;
}

void DrawAxes(QPainter& painter, const ChartFrame& frame)
{
    const QRectF& plot = frame.plot;
    const QFontMetricsF metrics(painter.font());
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    for (int k = int(frame.xLow); k <= int(frame.xHigh); ++k) {
        const double x = frame.Map(std::pow(10.0, k), frame.logY ? 1.0 : 0.0).x();
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    const int yTicks = frame.logY ? int(frame.yHigh - frame.yLow) : 5;
    // Thins the lines of a tall log axis: 10 decades give 10 / 8 = 1, a line at each decade, while
    // 18 decades give a step of 2. The linear axis has six lines, from 0.0 to 1.0.
    const int yStep = frame.logY ? std::max(1, yTicks / 8) : 1;
    for (int i = 0; i <= yTicks; i += yStep) {
        const double value = frame.logY ? std::pow(10.0, frame.yLow + i) : i / 5.0;
        const double y = frame.Map(1.0, value).y();
        painter.setPen(QPen(QColor(225, 225, 225), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        const QString label = frame.logY ? DecadeLabel(int(frame.yLow) + i)
                                         : QString::number(value, 'f', 1);
        painter.drawText(QRectF(plot.left() - 60, y - 8, 56, 16), Qt::AlignRight | Qt::AlignVCenter,
                         label);
    }
    painter.setPen(Qt::black);
    for (int k = int(frame.xLow); k <= int(frame.xHigh); ++k) {
        const double x = frame.Map(std::pow(10.0, k), 1.0).x();
        painter.drawText(QRectF(x - 30, plot.bottom() + 3, 60, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, DecadeLabel(k));
    }
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
}

void DrawLegend(QPainter& painter, const ChartFrame& frame, const ChartModel& model)
{
    const QFontMetricsF metrics(painter.font());
    double width = 0.0;
    for (const ChartCurve& curve : model.curves)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(curve.method)));
    const double row = metrics.height() + 2;
    // The longest name plus 32 pixels for the colour sample and padding. The right edge lies 6
    // pixels inside the plot: right - width - 38 + width + 32 = right - 6.
    const QRectF box(frame.plot.right() - width - 38, frame.plot.top() + 6, width + 32,
                     row * double(model.curves.size()) + 6);
    if (model.curves.empty())
        return;
    painter.setPen(QColor(160, 160, 160));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    for (std::size_t i = 0; i < model.curves.size(); ++i) {
        const double y = box.top() + 3 + row * double(i) + row / 2;
        painter.setPen(QPen(MethodColour(model.curves[i].method), 2));
        painter.drawLine(QPointF(box.left() + 5, y), QPointF(box.left() + 21, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(box.left() + 25, y - row / 2, width + 4, row),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(model.curves[i].method));
    }
}

}  // namespace

// Values outside the ranges are clamped onto the plot's edge. On x decades 0 to 3, 100 trials give
// a logarithm of 2 and lie two thirds of the way across. Pixel y grows downwards, hence the
// subtraction from the bottom. Each high must lie above its low, or this divides by zero; FrameFor
// sees to that.
QPointF ChartFrame::Map(double x, double y) const
{
    const double lx = Log10OrFloor(x, xLow);
    const double vy = logY ? Log10OrFloor(y, yLow) : y;
    const double fx = (std::clamp(lx, xLow, xHigh) - xLow) / (xHigh - xLow);
    const double fy = (std::clamp(vy, yLow, yHigh) - yLow) / (yHigh - yLow);
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

ChartFrame FrameFor(const ChartModel& model, const QRectF& area)
{
    ChartFrame frame;
    frame.plot = area.adjusted(kMarginLeft, kMarginTop, -kMarginRight, -kMarginBottom);
    frame.logY = model.yScale == ValueScale::LogGap;

    double low = 0.0, high = 0.0;
    // Only high matters for x, as the axis starts at one trial. A longest curve of 250 trials
    // gives ceil(2.4) = 3, so the axis ends at 1000; an empty model still gets one full decade.
    Extent(model, [](const ChartCurve& c) { return std::array{&c.x}; }, low, high);
    frame.xLow = 0.0;
    frame.xHigh = high >= 1.0 ? std::max(1.0, std::ceil(std::log10(high))) : 1.0;

    if (frame.logY) {
        Extent(model, [](const ChartCurve& c) { return std::array{&c.y, &c.low, &c.high}; }, low,
               high);
        if (low > high) {
            frame.yLow = kLowestDecade;
            frame.yHigh = 0.0;
        } else {
            // Widened to whole decades: gaps from 3e-5 to 20 give -5 and 2. The top stays at least
            // one decade above the bottom, so gaps that all equal 1 give 0 to 1 and not an empty
            // range.
            frame.yLow = std::max(kLowestDecade, std::floor(std::log10(low)));
            frame.yHigh = std::max(frame.yLow + 1.0, std::ceil(std::log10(high)));
        }
    } else {
        frame.yLow = 0.0;
        frame.yHigh = 1.0;
    }
    return frame;
}

// Accepts either name of a method, ignoring case, so menu names and batch names lead to the same
// colour. An eleventh method would start the palette again, and a name missing from the table is
// drawn black.
QColor MethodColour(const std::string& method)
{
    // Ten colours told apart also in print, one per method in the order of the method table.
    static const QColor palette[] = {{44, 160, 44},   {214, 39, 40},  {31, 119, 180},
                                     {255, 127, 14},  {148, 103, 189}, {140, 86, 75},
                                     {227, 119, 194}, {127, 127, 127}, {188, 189, 34},
                                     {23, 190, 207}};
    const QString name = QString::fromStdString(method);
    const std::span<const MethodTraits> methods = AllMethods();
    for (std::size_t i = 0; i < methods.size(); ++i)
        if (name.compare(QLatin1String(methods[i].name), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(methods[i].batchName), Qt::CaseInsensitive) == 0)
            return palette[i % std::size(palette)];
    return Qt::black;
}

void DrawChart(QPainter& painter, const QRectF& area, const ChartModel& model)
{
    // Qt's pixel arithmetic may raise flags of its own; none of them belongs to a run.
    const FloatFlagsGuard painting;
    painter.save();
    painter.fillRect(area, Qt::white);
    const ChartFrame frame = FrameFor(model, area);
    // The margins can use up a small area and even make the plot's size negative; then just the
    // white ground is left.
    if (frame.plot.width() < 8 || frame.plot.height() < 8) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawAxes(painter, frame);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(frame.plot.adjusted(-1, -1, 1, 1));
    // All bands are drawn before the first curve, so that no band covers another method's line.
    // Curves without quartiles are passed over here.
    for (const ChartCurve& curve : model.curves) {
        if (curve.low.empty() || curve.high.empty())
            continue;
        QPolygonF band = Line(frame, curve.x, curve.low);
        const QPolygonF upper = Line(frame, curve.x, curve.high);
        // The upper edge is added backwards, so the outline runs out along the low values and
        // returns along the high ones; added forwards it would cross itself.
        for (auto it = upper.crbegin(); it != upper.crend(); ++it)
            band << *it;
        QColor fill = MethodColour(curve.method);
        fill.setAlpha(kBandAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(band);
    }
    painter.setBrush(Qt::NoBrush);
    for (const ChartCurve& curve : model.curves) {
        painter.setPen(QPen(MethodColour(curve.method), 2, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(Line(frame, curve.x, curve.y));
    }
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing, false);

    DrawLegend(painter, frame, model);
    painter.setPen(Qt::black);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(area.left(), area.top() + 4, area.width(), kMarginTop - 8),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(model.title));
    bold.setBold(false);
    painter.setFont(bold);
    painter.drawText(QRectF(frame.plot.left(), area.bottom() - 18, frame.plot.width(), 16),
                     Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Bandymai"));
    if (model.reference) {
        const QString mark = model.reference->known ? QStringLiteral("f* = %1")
                                                    : QStringLiteral("best known = %1");
        painter.drawText(QRectF(frame.plot.left() + 6, frame.plot.bottom() - 20,
                                frame.plot.width() / 2, 16),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         mark.arg(model.reference->value, 0, 'g', 10));
    }
    // With the origin moved and the axes turned by -90 degrees the text runs upwards, so the
    // rectangle's width is the plot's height.
    painter.save();
    painter.translate(area.left() + 12, frame.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.plot.height() / 2, -8, frame.plot.height(), 16),
                     Qt::AlignHCenter | Qt::AlignVCenter, QString::fromStdString(model.yTitle));
    painter.restore();
    painter.restore();
}

}  // namespace sodrava
