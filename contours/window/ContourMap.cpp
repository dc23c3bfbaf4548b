/*
 * Paints a two-coordinate slice of a function as filled contours, with the trials of a run drawn
 * on top. The setters store state and all drawing happens in paintEvent, in the order contours,
 * axes, trials, so that later layers cover earlier ones. The trace is held by reference and read
 * afresh at each paint, so it has to outlive the widget. The plane and the grid arrive separately:
 * trials are placed by the current plane at once, while contours wait for a grid over the same two
 * coordinates.
 */
#include "contours/window/ContourMap.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>
#include <vector>

#include "app/SearchTrace.h"
#include "contours/Raster.h"
#include "numerics/FloatFlags.h"
#include "params/NumberText.h"

namespace sodrava {

namespace {

constexpr int kLeftRoom = 48, kBottomRoom = 34, kEdge = 8;

QColor Colour(const Rgb& rgb) { return {rgb.red, rgb.green, rgb.blue}; }

}  // namespace

QString ShortNumber(double value, char decimalSeparator)
{
    return QString::fromStdString(FormatNumber(value, decimalSeparator, 4));
}

ContourMap::ContourMap(const SearchTrace& trace, char decimalSeparator, QWidget* parent)
    : QWidget(parent), trace_(trace), decimalSeparator_(decimalSeparator)
{
    setMinimumSize(200, 180);
}

// The old grid stays: if the two coordinates are unchanged, its contours remain on show until
// SetGrid replaces them.
void ContourMap::SetPlane(const SlicePlane& plane)
{
    plane_ = plane;
    update();
}

void ContourMap::SetGrid(SliceGrid grid, ContourLevels levels)
{
    grid_ = std::move(grid);
    levels_ = std::move(levels);
    // An empty image has size 0 × 0, which never equals a paintable area, so the next paint
    // rebuilds the bands even at an unchanged widget size.
    picture_ = {};
    update();
}

QRect ContourMap::PictureRect() const
{
    // A 420 × 380 widget gives a picture of 364 × 338 at (48, 8).
    return QRect(kLeftRoom, kEdge, width() - kLeftRoom - kEdge, height() - kEdge - kBottomRoom);
}

QPointF ContourMap::PlaceOf(const double* point) const
{
    const QRect area = PictureRect();
    const PixelPlace at = PlaceOnPicture(plane_, point, area.width(), area.height());
    return {area.left() + at.x, area.top() + at.y};
}

void ContourMap::paintEvent(QPaintEvent*)
{
    const FloatFlagsGuard painting;
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect area = PictureRect();
    if (area.width() < 2 || area.height() < 2)
        return;
    PaintContours(painter, area);
    PaintAxes(painter, area);
    // Set after the axes, whose texts lie outside this clip. The 4 spare pixels keep a dot on the
    // border whole.
    painter.setClipRect(area.adjusted(-4, -4, 4, 4));
    PaintTrials(painter);
}

void ContourMap::PaintContours(QPainter& painter, const QRect& area)
{
    // Base and ranges are not compared, so a best that moved does not blank the picture.
    if (!grid_ || grid_->plane.across != plane_.across || grid_->plane.up != plane_.up) {
        painter.fillRect(area, Qt::white);
        return;
    }
    if (picture_.size() != area.size()) {
        const std::vector<int> bands = BandRaster(*grid_, levels_, area.width(), area.height());
        picture_ = QImage(area.size(), QImage::Format_RGB32);
        std::vector<QRgb> colours;
        for (int k = 0; k < levels_.Bands(); ++k)
            colours.push_back(Colour(BandColour(k, levels_.Bands())).rgb());
        const QRgb blank = kBlankNode.rgb(), line = qRgb(40, 40, 40);
        for (int y = 0; y < area.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            for (int x = 0; x < area.width(); ++x) {
                const int band = bands[static_cast<std::size_t>(y) * area.width() + x];
                // A thin line where the band changes to the right or below: the contour itself.
                const bool edge =
                    (x + 1 < area.width() && bands[y * area.width() + x + 1] != band) ||
                    (y + 1 < area.height() && bands[(y + 1) * area.width() + x] != band);
                // The negative test comes first because such a band cannot index colours. For
                // bands 2, 2, 3 in a row the middle pixel becomes the line and the third keeps its
                // colour, so a line is one pixel wide.
                row[x] = band < 0 ? blank : edge ? line : colours[band];
            }
        }
    }
    painter.drawImage(area.topLeft(), picture_);
}

void ContourMap::PaintAxes(QPainter& painter, const QRect& area)
{
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    const QFontMetrics metrics = painter.fontMetrics();
    const auto xText = [&](double value, Qt::Alignment align, int x) {
        const QRect box(x - 60, area.bottom() + 3, 120, metrics.height());
        painter.drawText(box, align | Qt::AlignTop, ShortNumber(value, decimalSeparator_));
    };
    xText(plane_.acrossRange.lower, Qt::AlignHCenter, area.left());
    xText(plane_.acrossRange.upper, Qt::AlignHCenter, area.right());
    const QString acrossName = QStringLiteral("X%1").arg(plane_.across + 1);
    painter.drawText(
        QRect(area.left(), area.bottom() + 3 + metrics.height(), area.width(), metrics.height()),
        Qt::AlignHCenter, acrossName);
    const auto yText = [&](double value, int y) {
        const QRect box(0, y - metrics.height() / 2, kLeftRoom - 4, metrics.height());
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                         ShortNumber(value, decimalSeparator_));
    };
    yText(plane_.upRange.upper, area.top());
    yText(plane_.upRange.lower, area.bottom());
    painter.drawText(
        QRect(0, area.center().y() - metrics.height() / 2, kLeftRoom - 4, metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("X%1").arg(plane_.up + 1));
}

void ContourMap::PaintTrials(QPainter& painter)
{
    // Read once, so that drawn_ tells exactly which trials this paint covered. Trials without a
    // point are counted too; otherwise the comparison in FunctionView::Follow would never match.
    const int count = trace_.TrialCount;
    QPolygonF places;
    places.reserve(count);
    for (int t = 0; t < count; ++t)
        if (const double* point = trace_.Points[t])
            places << PlaceOf(point);
    // Square dots, crisp even where thousands overlap.
    painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(places);
    // White squares of 3 over black ones of 5 leave a one-pixel outline. Drawing all the black
    // first lets overlapping dots merge under one common outline.
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    painter.drawPoints(places);
    drawn_ = count;
    painter.setRenderHint(QPainter::Antialiasing);
    if (best_ < 0 || best_ >= count || !trace_.Points[best_])
        return;
    const QPointF at = PlaceOf(trace_.Points[best_]);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawEllipse(at, 7, 7);
    // The 2-wide ring over the 4-wide black one keeps a dark rim on both sides, visible on any
    // band colour.
    painter.setPen(QPen(kBestMark, 2));
    painter.drawEllipse(at, 7, 7);
    painter.drawLine(at - QPointF(11, 0), at - QPointF(4, 0));
    painter.drawLine(at + QPointF(4, 0), at + QPointF(11, 0));
}

}  // namespace sodrava
