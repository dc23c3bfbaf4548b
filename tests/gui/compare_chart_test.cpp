#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "compare/window/ChartFile.h"
#include "compare/window/ChartRender.h"
#include "compare/window/ChartWidget.h"
#include "params/AtomicFile.h"
#include "support/FailingFileSteps.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

// Two methods over 100 trials: Bayes's median gap falls from 10 to 1e-3 with a band a decade
// wide each way, Mig1's stays at 1 without a band.
ChartModel TwoCurves()
{
    ChartModel model;
    model.title = "branin (2)";
    model.yTitle = "gap";
    model.curves.push_back({"Bayes", {1, 10, 100}, {10, 0.1, 1e-3}, {1, 0.01, 1e-4}, {100, 1, 0.01}});
    model.curves.push_back({"Mig1", {1, 100}, {1, 1}, {}, {}});
    model.reference = ChartReference{0.397887, true};
    return model;
}

QImage Render(const ChartModel& model, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), model);
    return image;
}

int Distance(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) +
           std::abs(qBlue(a) - b.blue());
}

TEST(ComparisonChart, FrameSpansWholeDecadesAroundTheDataAndFloorsReachedGaps)
{
    const QRectF area(0, 0, 600, 400);
    const ChartFrame frame = FrameFor(TwoCurves(), area);
    EXPECT_EQ(frame.xLow, 0.0);
    EXPECT_EQ(frame.xHigh, 2.0);
    EXPECT_EQ(frame.yLow, -4.0);   // the band's lowest edge, 1e-4
    EXPECT_EQ(frame.yHigh, 2.0);   // its highest, 100
    // A decade is a sixth of the plot's height; trial 10 lies halfway across.
    const QPointF p = frame.Map(10, 0.1);
    EXPECT_DOUBLE_EQ(p.x(), frame.plot.left() + frame.plot.width() / 2);
    EXPECT_DOUBLE_EQ(p.y(), frame.plot.bottom() - frame.plot.height() * 3 / 6);
    // A gap of zero (f* reached) and one below the lowest decade both lie on the bottom line.
    EXPECT_DOUBLE_EQ(frame.Map(100, 0.0).y(), frame.plot.bottom());
    EXPECT_DOUBLE_EQ(frame.Map(100, 1e-9).y(), frame.plot.bottom());

    ChartModel fractions = TwoCurves();
    fractions.yScale = ValueScale::Fraction;
    const ChartFrame linear = FrameFor(fractions, area);
    EXPECT_DOUBLE_EQ(linear.Map(1, 0.25).y(), linear.plot.bottom() - linear.plot.height() / 4);

    ChartModel empty;
    const ChartFrame blank = FrameFor(empty, area);
    EXPECT_LT(blank.yLow, blank.yHigh);
    EXPECT_LT(blank.xLow, blank.xHigh);
}

TEST(ComparisonChart, CurvesAndBandsAreDrawnAtTheirMappedVertices)
{
    const ChartModel model = TwoCurves();
    const QSize size(600, 400);
    const QImage image = Render(model, size);
    const ChartFrame frame = FrameFor(model, QRectF(0, 0, 600, 400));
    const QColor bayes = MethodColour("Bayes"), mig1 = MethodColour("Mig1");
    ASSERT_NE(bayes, mig1);
    EXPECT_EQ(MethodColour("bayes"), bayes);  // the batch tool's name, the same colour

    // Midway (on log-log axes) between Bayes's vertices at trials 10 and 100 its line lies at
    // gap 0.01.
    const QPoint onBayes = frame.Map(std::sqrt(1000.0), 0.01).toPoint();
    EXPECT_LT(Distance(image.pixel(onBayes), bayes), 40);
    const QPoint onMig1 = frame.Map(50, 1.0).toPoint();
    EXPECT_LT(Distance(image.pixel(onMig1), mig1), 40);
    // Inside Bayes's band, away from the line: the band's tint, neither white nor the line.
    const QRgb band = image.pixel(frame.Map(std::sqrt(1000.0), 0.04).toPoint());
    EXPECT_NE(band, qRgb(255, 255, 255));
    EXPECT_GT(Distance(band, bayes), 100);
    EXPECT_LT(qBlue(band) - qRed(band), 80);
    EXPECT_GT(qBlue(band), qRed(band));
    // Outside every band and line: white.
    EXPECT_EQ(image.pixel(frame.Map(30, 50).toPoint()), qRgb(255, 255, 255));
    // The ground of the whole area is painted, whatever was there before.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(ComparisonChart, FilesHoldTheSameDrawingAsTheScreen)
{
    const ChartModel model = TwoCurves();
    const QSize size(480, 320);
    const std::string png = ChartFileBytes(model, size, ChartFileFormat::Png);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromStdString(png), "PNG"));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), Render(model, size));

    ChartWidget widget;
    widget.resize(size);
    widget.SetModel(model);
    EXPECT_EQ(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), Render(model, size));

    const std::string svg = ChartFileBytes(model, size, ChartFileFormat::Svg);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("branin (2)"), std::string::npos);
    EXPECT_NE(svg.find("polyline"), std::string::npos);
}

TEST(ComparisonChart, SavingReplacesTheFileWholeOrLeavesItAsItWas)
{
    const test::TempDir dir;
    const auto file = dir / "chart.svg";
    test::WriteFile(file, "old");
    SaveChartFile(file, TwoCurves(), {300, 200}, ChartFileFormat::Svg);
    EXPECT_EQ(test::ReadFile(file), ChartFileBytes(TwoCurves(), {300, 200}, ChartFileFormat::Svg));

    test::WriteFile(file, "old");
    const test::FailingFileSteps failing(test::FailingFileSteps::Step::Rename);
    const ScopedFileSteps steps(failing);
    EXPECT_THROW(SaveChartFile(file, TwoCurves(), {300, 200}, ChartFileFormat::Png), WriteError);
    EXPECT_EQ(test::ReadFile(file), "old");
}

}  // namespace
}  // namespace sodrava
