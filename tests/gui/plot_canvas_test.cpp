/*
 * Checks the plot's drawing surface pixel by pixel on a small bitmap: how colour numbers are read,
 * which pixels rectangles and lines cover, and what happens to coordinates far outside. Besides
 * looking at single pixels, the drawing tests count everything that is not white, so a stray pixel
 * elsewhere fails them as well. The canvas keeps its pen, brush and pen position between calls, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "results/window/PlotCanvas.h"

namespace sodrava {
namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// Pixels of the bitmap that are not white.
int Marked(const QImage& image)
{
    int count = 0;
    // An area filled with the white brush counts as untouched, so an outline with the default
    // brush counts its border alone.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != kWhite;
    return count;
}

// A 40 x 30 canvas as created: white, black pen one pixel wide, white brush.
class PlotCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { canvas.Create(40, 30); }
    PlotCanvas canvas;
};

TEST(PlotCanvasColour, ColourNumbersHaveRedInTheLowestByte)
{
    struct Case {
        int colour;
        QRgb rgb;
    };
    // 300 is 0x12C: the lowest byte 0x2C gives red 44 and the next one gives green 1.
    for (const Case& c : {Case{0, qRgb(0, 0, 0)}, Case{255, qRgb(255, 0, 0)},
                          Case{100, qRgb(100, 0, 0)}, Case{300, qRgb(44, 1, 0)},
                          Case{0xFF0000, qRgb(0, 0, 255)}, Case{0x00FF00, qRgb(0, 255, 0)}})
        EXPECT_EQ(ColourToRgb(c.colour), c.rgb) << c.colour;
}

TEST_F(PlotCanvasTest, RectangleCoversColumnsX1ToX2MinusOneAndFillsWithTheBrush)
{
    canvas.SetPen(0xFF0000, 1);   // blue
    canvas.SetBrushColour(0x00FF00);  // green
    canvas.Rectangle(2, 3, 6, 7);
    const QImage& image = canvas.Bitmap();
    for (int y = 3; y <= 6; ++y) {
        for (int x = 2; x <= 5; ++x) {
            const bool edge = x == 2 || x == 5 || y == 3 || y == 6;
            EXPECT_EQ(image.pixel(x, y), edge ? qRgb(0, 0, 255) : qRgb(0, 255, 0)) << x << "," << y;
        }
    }
    // Columns 2 to 5 and rows 3 to 6 make 4 x 4 = 16 pixels, 12 of them border and 4 filling;
    // column 6 and row 7 stay white.
    EXPECT_EQ(Marked(image), 16);
}

TEST_F(PlotCanvasTest, ThreeByThreeOutlineKeepsAWhiteCentre)
{
    const int x = 10, y = 12;
    canvas.Rectangle(x - 1, y - 1, x + 2, y + 2);
    const QImage& image = canvas.Bitmap();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            EXPECT_EQ(image.pixel(x + dx, y + dy), dx == 0 && dy == 0 ? kWhite : kBlack);
    EXPECT_EQ(Marked(image), 8);
}

TEST_F(PlotCanvasTest, TwoPixelPenDrawsAFiveByFiveSquareCentredOnThePoint)
{
    const int x = 20, y = 15;
    canvas.SetPen(255, 2);
    // A one pixel pen would cover columns 18 to 21. The wider pen reaches column 22 and row 17 and
    // thickens the border inwards, leaving just the centre: 25 - 1 = 24.
    canvas.Rectangle(x - 2, y - 2, x + 2, y + 2);
    const QImage& image = canvas.Bitmap();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(image.pixel(x + dx, y + dy),
                      dx == 0 && dy == 0 ? kWhite : qRgb(255, 0, 0)) << dx << "," << dy;
    EXPECT_EQ(Marked(image), 24);
}

TEST_F(PlotCanvasTest, LineToLeavesOutItsEndPointInEveryDirection)
{
    struct Case {
        int x0, y0, x1, y1;
    };
    for (const Case& c : {Case{3, 5, 20, 5}, Case{20, 5, 3, 5}, Case{7, 2, 7, 25},
                          Case{7, 25, 7, 2}, Case{2, 2, 22, 22}, Case{30, 3, 4, 16},
                          Case{5, 28, 9, 1}}) {
        // Clears the previous line, which would otherwise be counted too.
        canvas.Create(40, 30);
        canvas.MoveTo(c.x0, c.y0);
        canvas.LineTo(c.x1, c.y1);
        const QImage& image = canvas.Bitmap();
        // One pixel for each step along the longer axis, with the start included and the end left
        // out: from (30, 3) to (4, 16) that is max(26, 13) = 26.
        const int steps = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(image.pixel(c.x0, c.y0), kBlack) << c.x0 << "," << c.y0;
        EXPECT_EQ(image.pixel(c.x1, c.y1), kWhite) << c.x1 << "," << c.y1;
        EXPECT_EQ(Marked(image), steps) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST_F(PlotCanvasTest, PolylineSegmentsJoinAtTheirVertices)
{
    canvas.MoveTo(1, 1);
    canvas.LineTo(9, 1);
    canvas.LineTo(9, 8);
    canvas.LineTo(2, 8);
    const QImage& image = canvas.Bitmap();
    EXPECT_EQ(image.pixel(9, 1), kBlack);
    EXPECT_EQ(image.pixel(9, 8), kBlack);
    EXPECT_EQ(image.pixel(2, 8), kWhite);
    // A corner left out by one segment is the first pixel of the next, so none is missed or
    // counted twice; just the last end point stays white.
    EXPECT_EQ(Marked(image), 8 + 7 + 7);
}

TEST_F(PlotCanvasTest, CoordinatesBeyondThirtyTwoBitsAreLeftUndrawn)
{
    canvas.Rectangle(0, 0, 3e9, 10);
    canvas.Rectangle(-3e9, 0, 10, 10);
    canvas.MoveTo(5, 5);
    // Draws nothing but still moves the pen, so the next line starts from a point that cannot be
    // drawn and is left out as well. That one leaves the pen at (8, 5), and the line to column 12
    // then paints columns 8 to 11.
    canvas.LineTo(5, 3e9);
    canvas.LineTo(8, 5);  // from an undrawable pen position
    EXPECT_EQ(Marked(canvas.Bitmap()), 0);
    canvas.LineTo(12, 5);  // the pen stands on a drawable point again
    EXPECT_EQ(Marked(canvas.Bitmap()), 4);
}

TEST_F(PlotCanvasTest, FarReachingLinesAreClippedToTheBitmap)
{
    canvas.MoveTo(0, 10);
    canvas.LineTo(2147483647.0, 10);
    // Both ends are the limits of a 32-bit integer and still count as drawable. Their distance,
    // 4294967295, does not fit in one, so the clipping must not compute it in 32 bits.
    canvas.MoveTo(-2147483648.0, 20);
    canvas.LineTo(2147483647.0, 20);
    const QImage& image = canvas.Bitmap();
    for (int x = 0; x < image.width(); ++x) {
        EXPECT_EQ(image.pixel(x, 10), kBlack) << x;
        EXPECT_EQ(image.pixel(x, 20), kBlack) << x;
    }
    EXPECT_EQ(Marked(image), 2 * image.width());
}

}  // namespace
}  // namespace sodrava
