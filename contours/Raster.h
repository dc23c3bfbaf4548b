#pragma once
#include <vector>

#include "contours/Levels.h"
#include "contours/Slice.h"

namespace sodrava {

// The filled contours of a grid as a picture of width by height pixels, row 0 at the top (the
// upper end of `up`): each pixel's band, of the value interpolated between the four nodes around
// its centre, -1 where a node is blank.
std::vector<int> BandRaster(const SliceGrid& grid, const ContourLevels& levels, int width,
                            int height);

// Where a point's coordinates along `across` and `up` fall on such a picture, in pixels from
// its left and its top edges (outside it for a point off the plane's box).
struct PixelPlace {
    double x;
    double y;
};
PixelPlace PlaceOnPicture(const SlicePlane& plane, const double* point, int width, int height);

// A colour-blind-safe sequential scale (viridis: dark blue to yellow, brightness rising
// throughout) at t in [0, 1].
struct Rgb {
    int red;
    int green;
    int blue;
};
Rgb SequentialColour(double t);

// The colour of band k of `bands`: low values dark, high values bright.
Rgb BandColour(int band, int bands);

}  // namespace sodrava
