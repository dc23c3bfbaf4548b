#pragma once
#include <QImage>
#include <QWidget>

#include <optional>

#include "contours/Levels.h"
#include "contours/Slice.h"

namespace sodrava {

struct SearchTrace;

// The filled contours of a plane's grid with the run's trials on them as they come and the best
// trial marked; the axes carry the bounds of the two coordinates.
class ContourMap : public QWidget {
public:
    static inline const QColor kBestMark{255, 0, 255};
    static inline const QColor kBlankNode{200, 200, 200};

    ContourMap(const SearchTrace& trace, char decimalSeparator, QWidget* parent = nullptr);

    // The plane the trials are placed on (its grid may still be on its way).
    void SetPlane(const SlicePlane& plane);
    void SetGrid(SliceGrid grid, ContourLevels levels);
    void SetBest(int trial) { best_ = trial; }
    bool HasGrid() const { return grid_.has_value(); }
    const std::optional<SliceGrid>& Grid() const { return grid_; }
    // The trials the last paint drew.
    int DrawnTrials() const { return drawn_; }
    // Where the picture of the contours lies in the widget.
    QRect PictureRect() const;
    // The pixel of the widget where a point falls.
    QPointF PlaceOf(const double* point) const;

    QSize sizeHint() const override { return {420, 380}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintContours(QPainter& painter, const QRect& area);
    void PaintAxes(QPainter& painter, const QRect& area);
    void PaintTrials(QPainter& painter);

    const SearchTrace& trace_;
    char decimalSeparator_;
    SlicePlane plane_;
    std::optional<SliceGrid> grid_;
    ContourLevels levels_;
    QImage picture_;  // the bands at the picture's size, made again when either changes
    int best_ = -1;
    int drawn_ = 0;
};

// A text of a value short enough for an axis or a colour bar.
QString ShortNumber(double value, char decimalSeparator);

}  // namespace sodrava
