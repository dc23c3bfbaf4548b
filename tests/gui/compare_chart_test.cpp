#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "charts/MethodStyle.h"
#include "charts/SvgText.h"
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
charts::Chart TwoCurves()
{
    charts::Chart chart;
    chart.title = "branin (2)";
    chart.x = {"Bandymai", charts::Scale::Log, {}, {}};
    chart.y = {"gap", charts::Scale::Log, {}, {}};
    chart.floorLabel = "0 (≤ 10⁻⁸)";
    chart.series.push_back({"Bayes", charts::MethodStyle("bayes"), {1, 10, 100}, {10, 0.1, 1e-3},
                            {1, 0.01, 1e-4}, {100, 1, 0.01}, {}, {}, false});
    chart.series.push_back(
        {"Mig1", charts::MethodStyle("mig1"), {1, 50, 100}, {1, 1, 1}, {}, {}, {}, {}, false});
    chart.note = "f* = 0.397887";
    return chart;
}

QImage Render(const charts::Chart& chart, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), chart);
    return image;
}

int Distance(QRgb a, charts::Rgb b)
{
    return std::abs(qRed(a) - b.r) + std::abs(qGreen(a) - b.g) + std::abs(qBlue(a) - b.b);
}

// The nearest to a colour of the pixels around a point: a dotted line has gaps.
int NearestAround(const QImage& image, QPoint at, charts::Rgb colour)
{
    int nearest = 1000;
    for (int dx = -5; dx <= 5; ++dx)
        for (int dy = -5; dy <= 5; ++dy)
            nearest = std::min(nearest, Distance(image.pixel(at + QPoint(dx, dy)), colour));
    return nearest;
}

// The middle of the second segment of a series' line as the layout places it (Bayes's first
// one crosses Mig1's).
QPoint OnLine(const charts::Scene& scene, const charts::LineStyle& style, double scale = 1.0)
{
    for (const charts::Item& item : scene.items)
        if (const auto* p = std::get_if<charts::Path>(&item);
            p && !p->closed && p->stroke && p->stroke->colour == style.colour && p->width == 2.0 &&
            p->points.size() >= 3)
            return QPointF((p->points[1].x + p->points[2].x) / 2 * scale,
                           (p->points[1].y + p->points[2].y) / 2 * scale)
                .toPoint();
    ADD_FAILURE() << "no line";
    return {};
}

TEST(ComparisonChart, CurvesAndBandsAreDrawnWhereTheLayoutPutsThem)
{
    const charts::Chart chart = TwoCurves();
    const QSize size(600, 400);
    const QImage image = Render(chart, size);
    const charts::Scene scene = charts::Layout(chart, 600, 400);
    const charts::LineStyle bayes = charts::MethodStyle("bayes"), mig1 = charts::MethodStyle("mig1");
    EXPECT_LT(NearestAround(image, OnLine(scene, bayes), bayes.colour), 40);
    EXPECT_LT(NearestAround(image, OnLine(scene, mig1), mig1.colour), 40);
    // The ground of the whole area is painted, whatever was there before.
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(ComparisonChart, FilesHoldTheSameDrawingAsTheScreen)
{
    const charts::Chart chart = TwoCurves();
    // At scale 1 the PNG is the widget's picture; at 2 it is twice as large, the lines where
    // the layout puts them.
    const QSize size(480, 300);
    const std::string png = ChartFileBytes(chart, {480, 300, 1.0}, ChartFileFormat::Png);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromStdString(png), "PNG"));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), Render(chart, size));

    ChartWidget widget;
    widget.resize(size);
    widget.SetChart(chart);
    EXPECT_EQ(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), Render(chart, size));

    QImage large;
    ASSERT_TRUE(large.loadFromData(
        QByteArray::fromStdString(ChartFileBytes(chart, PictureSize{}, ChartFileFormat::Png)),
        "PNG"));
    EXPECT_EQ(large.size(), QSize(1600, 1000));
    const charts::Scene scene = charts::Layout(chart, 800, 500);
    const charts::LineStyle bayes = charts::MethodStyle("bayes");
    EXPECT_LT(NearestAround(large, OnLine(scene, bayes, 2.0), bayes.colour), 40);

    // The SVG file is the text the report holds for the chart, at the logical size.
    const std::string svg = ChartFileBytes(chart, PictureSize{}, ChartFileFormat::Svg);
    EXPECT_EQ(svg, charts::ChartSvg(chart, 800, 500));
    EXPECT_NE(svg.find("width=\"800\" height=\"500\""), std::string::npos);
}

TEST(ComparisonChart, SavingReplacesTheFileWholeOrLeavesItAsItWas)
{
    const test::TempDir dir;
    const auto file = dir / "chart.svg";
    test::WriteFile(file, "old");
    SaveChartFile(file, TwoCurves(), {300, 200, 1.0}, ChartFileFormat::Svg);
    EXPECT_EQ(test::ReadFile(file), ChartFileBytes(TwoCurves(), {300, 200, 1.0}, ChartFileFormat::Svg));

    test::WriteFile(file, "old");
    const test::FailingFileSteps failing(test::FailingFileSteps::Step::Rename);
    const ScopedFileSteps steps(failing);
    EXPECT_THROW(SaveChartFile(file, TwoCurves(), {300, 200, 1.0}, ChartFileFormat::Png), WriteError);
    EXPECT_EQ(test::ReadFile(file), "old");
}

}  // namespace
}  // namespace sodrava
