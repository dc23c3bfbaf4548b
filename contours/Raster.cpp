/*
 * Turns a grid of function values into a band number for each pixel, places points on the same
 * picture and gives the bands their colours. Pixel rows count downwards while `up` grows upwards,
 * so BandRaster and PlaceOnPicture both flip the vertical share; they must do it alike, or marked
 * points would drift off the contours.
 */
#include "contours/Raster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sodrava {

namespace {

// The position of a value along a range as a share of it, the middle for an empty range.
double Share(double value, const Interval& range)
{
    return range.upper > range.lower ? (value - range.lower) / (range.upper - range.lower) : 0.5;
}

double Interpolated(const SliceGrid& grid, double gx, double gy)
{
    const int columns = grid.plane.columns, rows = grid.plane.rows;
    // The cell stops one short of the last node so that c + 1 is still a column: with 5 columns,
    // gx = 4 gives c = 3 and u = 1. Both directions need at least 2 nodes, or the clamp's limits
    // would cross.
    const int c = std::clamp(static_cast<int>(gx), 0, columns - 2);
    const int r = std::clamp(static_cast<int>(gy), 0, rows - 2);
    const double u = gx - c, v = gy - r;
    const double below = grid.At(c, r) * (1 - u) + grid.At(c + 1, r) * u;
    const double above = grid.At(c, r + 1) * (1 - u) + grid.At(c + 1, r + 1) * u;
    return below * (1 - v) + above * v;  // NaN when a node is blank
}

// Viridis at nine even steps.
constexpr std::array<Rgb, 9> kViridis{{{68, 1, 84},
                                       {71, 44, 122},
                                       {59, 81, 139},
                                       {44, 113, 142},
                                       {33, 144, 141},
                                       {39, 173, 129},
                                       {92, 200, 99},
                                       {170, 220, 50},
                                       {253, 231, 37}}};

}  // namespace

std::vector<int> BandRaster(const SliceGrid& grid, const ContourLevels& levels, int width,
                            int height)
{
    std::vector<int> bands(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0));
    const double columnsSpan = grid.plane.columns - 1, rowsSpan = grid.plane.rows - 1;
    for (int py = 0; py < height; ++py) {
        // The half samples the pixel's centre: with a height of 100 and 5 rows of nodes, the top
        // pixel row gets 0.995 * 4 = 3.98.
        const double gy = (1 - (py + 0.5) / height) * rowsSpan;
        for (int px = 0; px < width; ++px) {
            const double gx = (px + 0.5) / width * columnsSpan;
            bands[static_cast<std::size_t>(py) * width + px] =
                levels.BandOf(Interpolated(grid, gx, gy));
        }
    }
    return bands;
}

PixelPlace PlaceOnPicture(const SlicePlane& plane, const double* point, int width, int height)
{
    return {Share(point[plane.across], plane.acrossRange) * width,
            (1 - Share(point[plane.up], plane.upRange)) * height};
}

Rgb SequentialColour(double t)
{
    const double at = std::clamp(t, 0.0, 1.0) * (kViridis.size() - 1);
    // At t = 1 the position is 8; holding k at 7 makes the weight 1, which gives the last colour
    // without reading past the table.
    const auto k = std::min(static_cast<std::size_t>(at), kViridis.size() - 2);
    const double w = at - k;
    const auto mix = [w](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * w)); };
    return {mix(kViridis[k].red, kViridis[k + 1].red),
            mix(kViridis[k].green, kViridis[k + 1].green),
            mix(kViridis[k].blue, kViridis[k + 1].blue)};
}

Rgb BandColour(int band, int bands)
{
    // A single band would divide by zero, so it takes the dark end. With 5 bands, band 2 gets t =
    // 0.5, the middle entry.
    return SequentialColour(bands > 1 ? double(band) / (bands - 1) : 0.0);
}

}  // namespace sodrava
