#pragma once
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cstdint>
#include <optional>

namespace sodrava {

// A colour as a number: red in the lowest byte, then green, then blue.
QRgb ColourToRgb(int colour);

inline constexpr int kBlackPen = 0;
inline constexpr int kRedPen = 255;
inline constexpr int kWhiteBrush = 0xFFFFFF;

// A plot bitmap of fixed size with the state of its canvas: pen (colour, width), brush colour and
// pen position, all kept between drawings. Coordinates are whole numbers held in doubles; a
// drawing with a coordinate outside the 32-bit range is left out.
class PlotCanvas {
public:
    // A white bitmap of the given size, black pen one pixel wide, white brush, pen at (0, 0).
    void Create(int width, int height);

    const QImage& Bitmap() const { return bitmap_; }

    void SetPen(int colour, int width);
    void SetPenColour(int colour);
    void SetBrushColour(int colour);

    // Outline with the pen and inside with the brush, over columns x1..x2-1 and rows y1..y2-1; a
    // wider pen thickens each side towards the right and downwards.
    void Rectangle(double x1, double y1, double x2, double y2);
    void MoveTo(double x, double y);
    // From the pen position to (x, y), the end point left out; (x, y) becomes the pen position.
    void LineTo(double x, double y);

    // Counts every change of bitmap or state, so a plot can tell that nothing else drew since.
    std::uint64_t Version() const { return version_; }

    // Keeps one painter open over many drawings (a whole polyline).
    class Batch {
    public:
        explicit Batch(PlotCanvas& canvas);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PlotCanvas& canvas_;
    };

private:
    QPainter& Painter();
    void Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb rgb);

    QImage bitmap_;
    int penColour_ = 0;
    int penWidth_ = 1;
    int brushColour_ = 0xFFFFFF;
    double penX_ = 0.0;
    double penY_ = 0.0;
    std::uint64_t version_ = 0;
    std::optional<QPainter> painter_;
    int batchDepth_ = 0;
    QPolygon linePixels_;
};

}  // namespace sodrava
