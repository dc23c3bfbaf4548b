/*
 * Checks how values and coordinates become plot pixels. A mapping is built from the bounds, the
 * scale and the plot size, and its X and Y then multiply and round; ten pixels of the width and of
 * the height are left out of the scale. The extrema tests cover the largest and smallest value of
 * an array, found by a single scan or kept up to date as a history grows.
 */
#include <gtest/gtest.h>

#include "numerics/Errors.h"
#include "results/PlotMapping.h"

namespace sodrava {
namespace {

TEST(PlotMapping, ValuePlotPixelsOfAWorkedExample)
{
    ClearFloatErrors();
    // Values 2 .. 4 over trials 0 .. 3 on the 257 x 135 value plot: ys = 125 / 2, xs = 247 / 3,
    // off = Rnd(2 * 62.5) = 125.
    const ValueMapping m = MapValues(4.0, 2.0, 3, 257, 135, kVariantFlatThreshold);
    EXPECT_EQ(m.ys, 62.5);
    EXPECT_EQ(m.off, 125.0);
    EXPECT_EQ(m.X(0), 0.0);
    // 247 / 3 = 82.33 rounds to 82.
    EXPECT_EQ(m.X(1), 82.0);
    EXPECT_EQ(m.X(3), 247.0);
    // Y(v) is the height minus Rnd(v * ys) plus off, here 135 - 125 + 125.
    EXPECT_EQ(m.Y(2.0), 135.0);  // the smallest value on the bottom row
    EXPECT_EQ(m.Y(4.0), 10.0);   // the largest ten rows below the top
    EXPECT_EQ(m.Y(3.0), 72.0);   // 3 * 62.5 = 187.5 rounds to 188
}

TEST(PlotMapping, PixelsRoundHalvesToEvenEachProductOnItsOwn)
{
    ClearFloatErrors();
    // xs = 5 / 2: trial 1 at 2.5 -> 2, trial 3 at 7.5 -> 8.
    const ValueMapping m = MapValues(1.0, 0.0, 2, 15, 14, kVariantFlatThreshold);
    EXPECT_EQ(m.X(1), 2.0);
    EXPECT_EQ(m.X(3), 8.0);
    EXPECT_EQ(m.Y(0.5), 14.0 - 2.0);  // ys = 4: 0.5 * 4 = 2
    EXPECT_EQ(Rnd(-2.5), -2.0);
    EXPECT_EQ(Rnd(3.5), 4.0);
}

TEST(PlotMapping, FlatThresholdDecidesWhetherATinyRangeIsStretched)
{
    ClearFloatErrors();
    // Under the own threshold a range of 1e-16 counts as flat and is replaced by 1; the variant
    // threshold lets the same range stretch to 125 / 1e-16.
    EXPECT_EQ(MapValues(1e-16, 0.0, 1, 257, 135, kOwnFlatThreshold).ys, 125.0);  // range 1
    EXPECT_EQ(MapValues(1e-16, 0.0, 1, 257, 135, kVariantFlatThreshold).ys, 125.0 / 1e-16);
    EXPECT_EQ(MapValues(3.0, 3.0, 1, 257, 135, kVariantFlatThreshold).ys, 125.0);  // no range
}

TEST(PlotMapping, ProjectionSpanAndItsSubstitute)
{
    ClearFloatErrors();
    const ProjectionMapping m = MapProjection(-1.0, 3.0, 4, 248, 122, false);
    // (122 - 10) / (3 - -1) = 28, and off = Rnd(-1 * 28).
    EXPECT_EQ(m.ys, 28.0);
    EXPECT_EQ(m.off, -28.0);
    EXPECT_EQ(m.X(2), 119.0);
    EXPECT_EQ(m.Y(-1.0), 122.0);
    EXPECT_EQ(m.Y(3.0), 10.0);
    // Equal bounds in the full redraw: the span 1e-6 puts every point on the bottom row.
    const ProjectionMapping flat = MapProjection(0.5, 0.5, 4, 248, 122, true);
    EXPECT_EQ(flat.ys, 112.0 / 1e-6);
    EXPECT_EQ(flat.Y(0.5), 122.0);
}

TEST(PlotMapping, ZeroScaleOrSpanIsADivisionByZero)
{
    ClearFloatErrors();
    // A scale of 0 makes xs = 247 / 0.
    EXPECT_THROW(MapValues(4.0, 2.0, 0, 257, 135, kVariantFlatThreshold), FloatError);
    ClearFloatErrors();
    // Equal bounds without the substitute span: 112 / 0.
    EXPECT_THROW(MapProjection(0.5, 0.5, 4, 248, 122, false), FloatError);
    ClearFloatErrors();
}

TEST(PlotMapping, ExtremaStartFromZeroAndTheLargeValue)
{
    const double negative[] = {-3.0, -1.0};
    // The second argument is the last index, not a count. The scan starts from 0, so an array of
    // negative values reports 0.
    EXPECT_EQ(FindMax(negative, 1), 0.0);
    const double huge[] = {2e16};
    EXPECT_EQ(FindMin(huge, 0), 1.796e16);
    // Drawable means within the range of a 32-bit signed integer, both ends included.
    EXPECT_TRUE(IsDrawable(2147483647.0));
    EXPECT_TRUE(IsDrawable(-2147483648.0));
    EXPECT_FALSE(IsDrawable(2147483648.0));
    EXPECT_FALSE(IsDrawable(-2147483649.0));
}

TEST(ValueExtrema, ContinuesAGrowingHistoryAndRestartsOnAnother)
{
    double values[] = {5.0, -2.0, 7.0, 1.0};
    ValueExtrema extrema;
    extrema.Update(values, 1);
    EXPECT_EQ(extrema.Max(), 5.0);
    EXPECT_EQ(extrema.Min(), -2.0);
    extrema.Update(values, 3);
    EXPECT_EQ(extrema.Max(), 7.0);
    EXPECT_EQ(extrema.Min(), -2.0);
    extrema.Update(values, 0);  // shorter: scanned anew
    EXPECT_EQ(extrema.Max(), 5.0);
    EXPECT_EQ(extrema.Min(), 5.0);
    const double other[] = {0.5};
    // The last index is unchanged but the array is another one; without a new scan the old maximum
    // 5 would remain.
    extrema.Update(other, 0);
    EXPECT_EQ(extrema.Max(), 0.5);
    EXPECT_EQ(extrema.Min(), 0.5);
}

}  // namespace
}  // namespace sodrava
