#include <gtest/gtest.h>

#include <QTest>

#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineSeries>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/MethodTraits.h"
#include "gui/GuiSupport.h"
#include "gui/MainWindowFixture.h"
#include "results/PlotMapping.h"
#include "numerics/Errors.h"
#include "results/window/PlotImage.h"
#include "results/window/isved.h"

namespace sodrava {
namespace {

using test::BlankFrame;
using test::kBlack;
using test::kRed;
using test::kWhite;

struct Pixel {
    int x;
    int y;
};

// The pen and the brush the canvas's next drawing takes: a 6 x 6 rectangle at the top left shows
// the pen colour on its outline, the brush two pixels in, and on the ring between them the pen
// again only when the pen is wider than one pixel.
struct NextDrawing {
    QRgb outline, ring, inside;
};

NextDrawing DrawNext(PlotCanvas& canvas)
{
    canvas.Rectangle(0, 0, 6, 6);
    const QImage& image = canvas.Bitmap();
    return {image.pixel(0, 0), image.pixel(1, 1), image.pixel(2, 2)};
}

// A 3 x 3 outline in the colour around a white centre, as far as it lies on the bitmap;
// returns how many of its outline pixels do.
int ExpectSquare(const QImage& image, Pixel at, QRgb colour)
{
    int outline = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (!image.valid(at.x + dx, at.y + dy))
                continue;
            const bool centre = dx == 0 && dy == 0;
            outline += !centre;
            EXPECT_EQ(image.pixel(at.x + dx, at.y + dy), centre ? kWhite : colour)
                << "square at " << at.x << "," << at.y << " offset " << dx << "," << dy;
        }
    }
    return outline;
}

std::vector<double> History(int count)
{
    // A fixed jumble in [-10, 10] with repeats, new records early and late.
    std::vector<double> values;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        values.push_back(i % 17 == 5 ? values.back() : ((state >> 8) % 20001) / 1000.0 - 10.0);
    }
    values[count - 3] = -10.5;
    return values;
}

class ResultsPlots : public ::testing::Test {
protected:
    void SetUp() override { ClearFloatErrors(); }

    // A run's window as FormShow leaves it for n variables.
    std::unique_ptr<TIsvedimas> Window(Method method, int n = 3)
    {
        auto window = std::make_unique<TIsvedimas>(errors, boxes, '.');
        window->Trace().N = n;
        window->BeginRun(method);
        return window;
    }

    test::RecordingErrors errors;
    test::RecordingPresenter boxes;
};

TEST_F(ResultsPlots, ValuePlotVertexRowsOfASmallHistory)
{
    const auto window = Window(Method::Mig1);
    const std::vector<double> values{2.0, 4.0, 4.0};
    window->Isvesk_Reiksme(values.data(), 3, 2);
    const int W = window->Image3->width(), H = window->Image3->height();
    ASSERT_EQ(W, 257);
    ASSERT_EQ(H, 135);
    // ys = 125 / 2, xs = 247 / 3: trial 0 (the smallest) on row H, the largest 10 rows below
    // the top.
    const Pixel v1{82, 10}, v2{165, 10};

    const QImage& image = window->Image3->Canvas().Bitmap();
    for (int x = v1.x; x < v2.x; ++x) {
        EXPECT_EQ(image.pixel(x, v1.y), kBlack) << x;
        if (x > v1.x) {
            EXPECT_EQ(image.pixel(x, v1.y - 1), kWhite) << x;
            EXPECT_EQ(image.pixel(x, v1.y + 1), kWhite) << x;
        }
    }
    EXPECT_EQ(image.pixel(v2.x, v2.y), kWhite) << "the last line leaves out its end point";
    // The rising segment from trial 0 passes every row between the two vertices.
    for (int y = v1.y + 1; y < H - 1; ++y) {
        bool crossed = false;
        for (int x = 1; x < v1.x && !crossed; ++x)
            crossed = image.pixel(x, y) == kBlack;
        EXPECT_TRUE(crossed) << "row " << y;
    }
}

TEST_F(ResultsPlots, ValuePlotOfFlatOrNegativeHistories)
{
    struct Case {
        const char* name;
        std::vector<double> values;
        int scale;
    };
    const Case cases[] = {
        {"all equal: range 1, every vertex on row H", {3.0, 3.0, 3.0}, 3},
        {"one value below 0: range -v, its vertex on row H", {-2.0}, 1},
    };
    for (const Case& c : cases) {
        const auto window = Window(Method::Mig1);
        window->Isvesk_Reiksme(c.values.data(), c.scale, static_cast<int>(c.values.size()) - 1);
        // Only the first segment from (0, 100) remains in sight, on the frame's column.
        EXPECT_EQ(window->Image3->Canvas().Bitmap(), BlankFrame(257, 135)) << c.name;
    }

    // All values negative: the top of the plot stands for 0, not for the largest value.
    const auto window = Window(Method::Mig1);
    const std::vector<double> values{-4.0, -2.0, -2.0};
    window->Isvesk_Reiksme(values.data(), 2, 2);
    // Range 0 - (-4): ys = 31.25, off = -125; xs = 123.5 rounds to the even 124, and -62.5 to -62.
    const Pixel v1{124, 72}, v2{247, 72};
    const QImage& image = window->Image3->Canvas().Bitmap();
    for (int x = v1.x; x < v2.x; ++x)
        EXPECT_EQ(image.pixel(x, 72), kBlack) << x;
    for (int x = 1; x < 256; ++x)
        EXPECT_EQ(image.pixel(x, 10), kWhite) << x;
}

using ValuePlotEdges = test::MainWindow;

// Every trial stays in sight: one whose vertex the plot's mapping puts on the frame or below the
// bitmap (the least value always) gets a mark on the edge, and a flat run a line there.
TEST_F(ValuePlotEdges, MarkEveryTrialTheFrameWouldHide)
{
    for (const char* formula : {"x1", "2"}) {
        SCOPED_TRACE(formula);
        WriteSettings(std::string("[Parametrai]\nIT=20\nN=3\nF=formula\nFX=") + formula + "\n");
        bayes->Ex1->trigger();
        bayes->Run->trigger();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas* window = bayes->CurrentResults();
        const SearchTrace& trace = window->Trace();
        const int W = window->Image3->width(), H = window->Image3->height();
        const int last = trace.TrialCount - 1;
        const ValueMapping mapping =
            MapValues(FindMax(trace.Values.data(), last), FindMin(trace.Values.data(), last),
                      trace.IT + 1, W, H, kVariantFlatThreshold);
        const QImage shown = window->Image3->grab().toImage();
        const QRgb mark = PlotImage::EdgeMarkColour().rgb();
        int hidden = 0;
        for (int i = 0; i <= last; ++i) {
            const double y = mapping.Y(trace.Values[static_cast<std::size_t>(i)]);
            if (y < H - 1)
                continue;
            ++hidden;
            EXPECT_EQ(shown.pixel(int(mapping.X(i)), H - 4), mark) << "trial " << i;
        }
        EXPECT_GE(hidden, 1);  // the least value, at least
        if (std::string(formula) == "2") {
            EXPECT_EQ(hidden, last + 1);
            for (int x = 0; x <= int(mapping.X(last)); ++x)
                EXPECT_EQ(shown.pixel(x, H - 4), mark) << x;
        }
        // Only over the picture: what the plot itself drew is as before.
        EXPECT_EQ(window->Image3->Canvas().Bitmap().pixel(int(mapping.X(last)), H - 4),
                  test::kWhite);
    }
}

using BestSoFar = test::MainWindow;

// The chart for a class: the least value so far as steps beside the values, a legend, axis
// titles and the count; off at first, and kept on for the next window once chosen.
TEST_F(BestSoFar, FollowsTheLeastValueAndIsKeptForTheNextWindow)
{
    WriteSettings("[Parametrai]\nIT=60\nN=3\nF=hartmann3\n");
    for (const MethodTraits& method : AllMethods()) {
        SCOPED_TRACE(method.name);
        bayes->Choose(method.method);
        bayes->Run->trigger();
        ASSERT_TRUE(errors.texts.empty()) << errors.texts.front();
        TIsvedimas* window = bayes->CurrentResults();
        QChart* chart = window->Chart1->chart();
        if (&method == &AllMethods().front()) {
            EXPECT_FALSE(chart->legend()->isVisible());
            window->RodytiGeriausia1->trigger();
        }
        ASSERT_TRUE(window->RodytiGeriausia1->isChecked());
        EXPECT_TRUE(window->Series2->isVisible());
        EXPECT_TRUE(chart->legend()->isVisible());
        for (const QAbstractAxis* axis : chart->axes())
            EXPECT_TRUE(axis->isTitleVisible() && !axis->titleText().isEmpty());
        const int trials = window->Trace().TrialCount;
        EXPECT_TRUE(window->Series1->name().contains(QStringLiteral("(%1 ").arg(trials)))
            << window->Series1->name().toStdString();

        // Steps down through the values, ending at the last trial on the least of them.
        const QList<QPointF> steps = window->Series2->points();
        ASSERT_GE(steps.size(), 2);
        const std::vector<double>& values = window->Trace().Values;
        double least = values[0];
        for (int i = 0; i < trials; ++i)
            least = std::min(least, values[std::size_t(i)]);
        EXPECT_EQ(steps.front(), QPointF(0, values[0]));
        EXPECT_EQ(steps.back(), QPointF(trials - 1, least));
        for (qsizetype k = 1; k < steps.size(); ++k) {
            EXPECT_LE(steps[k].y(), steps[k - 1].y());
            EXPECT_GE(steps[k].x(), steps[k - 1].x());
            const double atTrial = values[std::size_t(steps[k].x())];
            EXPECT_TRUE(steps[k].y() == atTrial || k + 1 == steps.size() ||
                        steps[k + 1].x() == steps[k].x())
                << k;
        }
    }
    // Off again: the chart as it was, and so for the next window.
    bayes->CurrentResults()->RodytiGeriausia1->trigger();
    EXPECT_FALSE(bayes->CurrentResults()->Chart1->chart()->legend()->isVisible());
    EXPECT_EQ(bayes->CurrentResults()->Series1->name(), QStringLiteral("Reikšmės"));
    bayes->Run->trigger();
    EXPECT_FALSE(bayes->CurrentResults()->RodytiGeriausia1->isChecked());
}

TEST_F(ResultsPlots, ExkorsOwnValuePlotTreatsARangeBelow1e15AsFlat)
{
    const double tiny = std::nextafter(std::nextafter(1.0, 2.0), 2.0);  // 1 + 4.4e-16
    const std::vector<double> values{1.0, tiny, tiny};
    const auto own = Window(Method::Exkor);
    own->Isvesk_Reiksme(values.data(), 2, 2);
    EXPECT_EQ(own->Image3->Canvas().Bitmap(), BlankFrame(257, 135));

    const auto variant = Window(Method::Lpmin);
    variant->Isvesk_Reiksme(values.data(), 2, 2);
    // The range 4.4e-16 stretched over 125 rows: trial 1 at the top.
    EXPECT_EQ(variant->Image3->Canvas().Bitmap().pixel(124, 0), kBlack);
}

TEST_F(ResultsPlots, PlotsMapWithTheControlsSizeWhileTheBitmapKeepsItsOwn)
{
    const auto window = Window(Method::Mig1);
    window->show();
    window->resize(636, 453);
    const int W = window->Image3->width(), H = window->Image3->height();
    ASSERT_EQ(QSize(W, H), QSize(257, 235)) << "the value plot's column keeps its width";
    const std::vector<double> values{2.0, 1.0, 4.0, 4.0};
    window->Isvesk_Reiksme(values.data(), 4, 3);
    const QImage& image = window->Image3->Canvas().Bitmap();
    ASSERT_EQ(image.size(), QSize(257, 135));
    // H = 235: ys = 225 / 3, xs = 247 / 4, trial 0 on row 160.
    const Pixel v1{62, 235}, v2{124, 10}, v3{185, 10};
    for (int x = v2.x; x < v3.x; ++x)
        EXPECT_EQ(image.pixel(x, 10), kBlack) << x;
    // The rise from (62, 235) to (124, 10) crosses row 100 near column 99 (from row 135 it
    // would cross near 79).
    int crossing = -1;
    for (int x = v1.x + 1; x < v2.x && crossing < 0; ++x)
        crossing = image.pixel(x, 100) == kBlack ? x : -1;
    EXPECT_NEAR(crossing, 99, 2);
    // The frame's bottom edge lies beyond the bitmap now: row 134 is inside the plot.
    EXPECT_EQ(image.pixel(v2.x + 20, 134), kWhite);
}

TEST_F(ResultsPlots, ZeroScaleIsADivisionByZeroAfterTheValuePlotIsCleared)
{
    const auto window = Window(Method::Bayes);
    const std::vector<double> values{1.0, 2.0};
    window->Isvesk_Reiksme(values.data(), 2, 1);
    try {
        window->Isvesk_Reiksme(values.data(), 0, 1);
        FAIL() << "no error";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    EXPECT_EQ(window->Image3->Canvas().Bitmap(), BlankFrame(257, 135));
}

TEST_F(ResultsPlots, GrowingValuePlotMatchesAFullRedrawAtEveryStage)
{
    const std::vector<double> values = History(400);
    const int scale = 401;
    const auto growing = Window(Method::Mig1);
    const auto jumping = Window(Method::Exkor);
    for (int last = 0; last < 400; ++last) {
        growing->Isvesk_Reiksme(values.data(), scale, last);
        if (last % 7 == 0)
            jumping->Isvesk_Reiksme(values.data(), scale, last);
        if (last == 150)  // a marker in between goes with the next redraw
            growing->Isvesk_Min_Reiksme(values.data(), scale, 20);
        if (last == 0 || last == 1 || last == 57 || last == 150 || last == 398 || last == 399) {
            const auto fresh = Window(Method::Mig1);
            fresh->Isvesk_Reiksme(values.data(), scale, last);
            if (last == 150)
                fresh->Isvesk_Min_Reiksme(values.data(), scale, 20);
            ASSERT_EQ(growing->Image3->Canvas().Bitmap(), fresh->Image3->Canvas().Bitmap())
                << "after trial " << last;
        }
    }
    const auto fresh = Window(Method::Exkor);
    fresh->Isvesk_Reiksme(values.data(), scale, 399);
    jumping->Isvesk_Reiksme(values.data(), scale, 399);
    EXPECT_EQ(jumping->Image3->Canvas().Bitmap(), fresh->Image3->Canvas().Bitmap());
}

TEST_F(ResultsPlots, SeriesHoldsEveryTrialOnceInOrder)
{
    const std::vector<double> values = History(30);
    const auto window = Window(Method::Exkor);
    for (const int last : {0, 0, 1, 5, 5, 9})
        window->Isvesk_Reiksme(values.data(), 29, last);
    window->FlushSeries();
    ASSERT_EQ(window->Series1->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(window->Series1->at(i).x(), i);
        EXPECT_EQ(window->Series1->at(i).y(), values[i]);
    }
    // Waiting points reach the series by themselves once events are processed (during a run,
    // a few times a second).
    window->Isvesk_Reiksme(values.data(), 29, 29);
    for (int waited = 0; window->Series1->count() < 30 && waited < 2000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(window->Series1->count(), 30);
}

TEST_F(ResultsPlots, MinimumMarkerIsARedFiveByFiveSquareThenThePenIsBlackAgain)
{
    const auto window = Window(Method::Bayes);
    const std::vector<double> values{2.0, 4.0};
    window->Isvesk_Min_Reiksme(values.data(), 3, 1);
    const Pixel at{82, 10};  // trial 1 of 3, the largest value
    const QImage& image = window->Image3->Canvas().Bitmap();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_EQ(image.pixel(at.x + dx, at.y + dy), dx == 0 && dy == 0 ? kWhite : kRed)
                << dx << "," << dy;
    const NextDrawing next = DrawNext(window->Image3->Canvas());
    EXPECT_EQ(next.outline, kBlack);
    EXPECT_EQ(next.ring, next.inside) << "a pen one pixel wide";
}

TEST_F(ResultsPlots, MarkerOfTheSmallestValueSitsOnRowHWhateverTheLargest)
{
    for (const double largest : {4.0, 9.5, 1e6}) {
        const auto window = Window(Method::Bayes);
        const std::vector<double> values{largest, 2.0, largest};
        window->Isvesk_Reiksme(values.data(), 3, 2);
        window->Isvesk_Min_Reiksme(values.data(), 3, 1);
        const Pixel at{82, 135};
        const QImage& image = window->Image3->Canvas().Bitmap();
        for (int dx = -2; dx <= 2; ++dx) {
            EXPECT_EQ(image.pixel(at.x + dx, 133), kRed) << largest << " " << dx;
            EXPECT_EQ(image.pixel(at.x + dx, 134), kRed) << largest << " " << dx;
        }
    }
}

TEST_F(ResultsPlots, PointMarkerIsAnOutlineAroundOneWhitePixel)
{
    const auto window = Window(Method::Lpmin);
    const double lower[] = {0.0, 0.0, 0.0}, upper[] = {1.0, 1.0, 1.0};
    const double point[] = {0.5, 0.25, 0.75};
    window->Isvesk_XProj(lower, upper, point, 10, 3);
    // xs = 23.8, ys = 112: trial 3 at 0.5 on (71, 66).
    ExpectSquare(window->Image2->Canvas().Bitmap(), {71, 66}, kBlack);

    window->ComboBox1->setCurrentIndex(1);  // coordinate 2
    window->Isvesk_XProj(lower, upper, point, 10, 4);
    ExpectSquare(window->Image2->Canvas().Bitmap(), {95, 94}, kBlack);
}

TEST_F(ResultsPlots, PointMarkerOnTheFrameIsDrawnWholeInsideIt)
{
    const auto window = Window(Method::Lpmin);
    const double lower[] = {0.0, 0.0, 0.0}, upper[] = {1.0, 1.0, 1.0};
    const double atLower[] = {0.0, 0.0, 0.0}, atUpper[] = {1.0, 1.0, 1.0};
    window->Isvesk_XProj(lower, upper, atLower, 10, 0);  // (0, 122): on the corner
    window->Isvesk_XProj(lower, upper, atUpper, 10, 9);  // (214, 10): inside, where it maps
    const QImage& image = window->Image2->Canvas().Bitmap();
    EXPECT_EQ(ExpectSquare(image, {2, 119}, kBlack), 8);
    EXPECT_EQ(ExpectSquare(image, {214, 10}, kBlack), 8);
}

TEST_F(ResultsPlots, PointMarkerWithAZeroSpanIsADivisionByZero)
{
    const auto window = Window(Method::Mig1);
    const double lower[] = {0.5, 0.0, 0.0}, upper[] = {0.5, 1.0, 1.0};
    const double point[] = {0.5, 0.5, 0.5};
    try {
        window->Isvesk_XProj(lower, upper, point, 10, 0);
        FAIL() << "no error";
    } catch (const FloatError& error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
    }
    EXPECT_EQ(window->Image2->Canvas().Bitmap(), BlankFrame(248, 122));
}

class ProjectionRedraw : public ResultsPlots {
protected:
    // IT = 4 with the slot IT written as well, as a Mig1 run leaves it.
    std::unique_ptr<TIsvedimas> RunWindow(std::vector<double> lower, std::vector<double> upper)
    {
        auto window = std::make_unique<TIsvedimas>(errors, boxes, '.');
        SearchTrace& trace = window->Trace();
        trace.IT = 4;
        trace.N = 3;
        trace.Lower = std::move(lower);
        trace.Upper = std::move(upper);
        trace.Points.Allocate(trace.IT + 1, trace.N);
        for (int i = 0; i <= trace.IT; ++i)
            for (int k = 0; k < trace.N; ++k)
                trace.Points[i][k] = 0.1 + 0.2 * i + 0.05 * k;
        window->BeginRun(Method::Mig1);
        return window;
    }
};

TEST_F(ProjectionRedraw, CoordinateThreeDrawsInRed200AndLeavesTheSlotITOut)
{
    const auto window = RunWindow({0, 0, 0}, {1, 1, 2});
    const double lower[] = {0, 0, 0}, upper[] = {1, 1, 2};
    window->Isvesk_XProj(lower, upper, window->Trace().Points[0], 4, 0);  // replaced below
    window->ComboBox1->setCurrentIndex(2);
    window->ComboBox1Change();

    const QImage& image = window->Image2->Canvas().Bitmap();
    const QRgb red200 = qRgb(200, 0, 0);
    // Coordinate 3 holds 0.2, 0.4, 0.6, 0.8 over the span 2: ys = 56, xs = 59.5.
    int outlines = 0;
    // Trial 0 maps to column 0 and is moved in to be whole.
    for (const Pixel at : {Pixel{2, 111}, Pixel{60, 100}, Pixel{119, 88}, Pixel{178, 77}})
        outlines += ExpectSquare(image, at, red200);
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            coloured += image.pixel(x, y) == red200;
    EXPECT_EQ(coloured, outlines) << "the slot IT and the run's own marker are not in sight";
    const NextDrawing next = DrawNext(window->Image2->Canvas());
    EXPECT_EQ(next.outline, kBlack);
    EXPECT_EQ(next.inside, kWhite);
}

TEST_F(ProjectionRedraw, EqualBoundsUseTheSpan1e6AndPutEveryPointWholeOnTheBottomEdge)
{
    const auto window = RunWindow({0.5, 0, 0}, {0.5, 1, 1});
    for (int i = 0; i < 4; ++i)
        window->Trace().Points[i][0] = 0.5;
    window->ComboBox1Change();
    const QImage& image = window->Image2->Canvas().Bitmap();
    // Row H (122), columns 0, 60, 119, 178 (xs = 59.5, halves to even), moved in off the frame.
    for (const int x : {2, 60, 119, 178})
        EXPECT_EQ(ExpectSquare(image, {x, 119}, kBlack), 8) << x;
    EXPECT_TRUE(errors.texts.empty());
}

// Bayes marks no point during its run: the window projects each counted trial as the redraw at
// the end would, so the picture grows with the run. A method with markers of its own keeps them.
TEST_F(ProjectionRedraw, TrialsOfAMethodWithoutMarkersAppearDuringTheRun)
{
    constexpr int kTrials = 40, kSeen = 25;
    const std::vector<double> values = History(kTrials);
    const auto point = [](int i, int k) { return std::fmod(0.37 * (i + 1) + 0.11 * k, 1.0); };
    const QRgb red200 = qRgb(200, 0, 0);  // the redraw's pen for coordinate 3
    for (const Method method : {Method::Bayes, Method::Mig1}) {
        SCOPED_TRACE(TraitsOf(method).name);
        auto window = std::make_unique<TIsvedimas>(errors, boxes, '.');
        SearchTrace& trace = window->Trace();
        trace.IT = kTrials;
        trace.N = 3;
        trace.Lower = {0, 0, 0};
        trace.Upper = {1, 1, 1};
        trace.Points.Allocate(kTrials - 1, trace.N);
        window->BeginRun(method);
        window->ComboBox1->setCurrentIndex(2);
        for (int i = 0; i <= kSeen; ++i) {
            const double x[] = {point(i, 0), point(i, 1), point(i, 2)};
            window->Isvesk_Reiksme(values.data(), kTrials, i);
            if (method == Method::Mig1)
                window->Isvesk_XProj(trace.Lower.data(), trace.Upper.data(), x, kTrials, i);
            if (i < kSeen)
                trace.CountTrial(i, x, trace.N);
        }
        const QImage& live = window->Image2->Canvas().Bitmap();
        if (method == Method::Mig1) {
            EXPECT_NE(live, BlankFrame(248, 122));
            bool redrawn = false;
            for (int y = 0; y < live.height() && !redrawn; ++y)
                for (int x = 0; x < live.width() && !redrawn; ++x)
                    redrawn = live.pixel(x, y) == red200;
            EXPECT_FALSE(redrawn) << "its own markers only";
            continue;
        }
        // The counted trials, as the redraw draws them.
        TIsvedimas reference(errors, boxes, '.');
        reference.Trace().IT = kTrials;
        reference.Trace().N = 3;
        reference.Trace().Lower = trace.Lower;
        reference.Trace().Upper = trace.Upper;
        reference.Trace().Points.Allocate(kSeen - 1, 3);
        for (int i = 0; i < kSeen; ++i)
            std::copy_n(trace.Points[i], 3, reference.Trace().Points[i]);
        reference.FormShow();
        reference.ComboBox1->setCurrentIndex(2);
        reference.ComboBox1Change();
        EXPECT_NE(live, BlankFrame(248, 122));
        EXPECT_EQ(live, reference.Image2->Canvas().Bitmap());
        const NextDrawing next = DrawNext(window->Image2->Canvas());
        EXPECT_EQ(next.outline, kBlack);
    }
    EXPECT_TRUE(errors.texts.empty());
}

TEST_F(ProjectionRedraw, ProjectionRedrawSkipsSlotsWithoutPoints)
{
    // A run refused or failed before its method allocated the point vectors.
    auto window = std::make_unique<TIsvedimas>(errors, boxes, '.');
    window->Trace().IT = 20;
    window->Trace().N = 3;
    window->Trace().Lower = {0, 0, 0};
    window->Trace().Upper = {1, 1, 1};
    window->FormShow();
    window->ComboBox1Change();
    EXPECT_EQ(window->Image2->Canvas().Bitmap(), BlankFrame(248, 122));
    // A budget beyond the point store reads no slot past its end.
    window->Trace().IT = 20000;
    window->ComboBox1Change();
    EXPECT_EQ(window->Image2->Canvas().Bitmap(), BlankFrame(248, 122));
}

}  // namespace
}  // namespace sodrava
