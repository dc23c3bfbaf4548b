#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "results/window/SeriesFeed.h"

namespace sodrava {
namespace {

// A live chart as the results window feeds it: laid out once when shown, then only painted, as
// during a run, which processes no events between its paints.
class LiveChart : public ::testing::Test {
protected:
    LiveChart()
    {
        chart = new QChart;
        series = new QLineSeries;
        chart->addSeries(series);
        auto* axisX = new QValueAxis;
        auto* axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        feed = std::make_unique<SeriesFeed>(series, axisX, axisY);
        view = std::make_unique<QChartView>(chart);
        view->resize(270, 150);
        view->show();
        QApplication::processEvents();
    }

    // The x axis's labels as painted after the flush of trials 0 .. last, left to right.
    QStringList XLabelsAfter(int last) { return LabelsAfter(last, false); }

    // Left to right below the plot, or bottom up beside it, the ones the chart hides where
    // they would overlap included.
    QStringList LabelsAfter(int last, bool y, bool hiddenToo = false)
    {
        feed->Append(values.data(), last);
        feed->Flush();
        return PaintedLabels(y, hiddenToo);
    }

    QStringList PaintedLabels(bool y, bool hiddenToo)
    {
        view->repaint();
        std::vector<std::pair<double, QString>> found;
        const QRectF plot = chart->plotArea();
        for (const QGraphicsItem* item : view->scene()->items())
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                text && (text->isVisible() || hiddenToo) && !text->toPlainText().isEmpty()) {
                const QPointF at = text->scenePos();
                if (y && at.x() < plot.left() && at.y() < plot.bottom())
                    found.emplace_back(-at.y(), text->toPlainText());
                else if (!y && at.y() >= plot.bottom())
                    found.emplace_back(at.x(), text->toPlainText());
            }
        std::sort(found.begin(), found.end());
        QStringList labels;
        for (const auto& [place, label] : found)
            labels << label;
        return labels;
    }

    std::vector<double> values = std::vector<double>(15000, 1.0);
    QChart* chart;
    QLineSeries* series;
    std::unique_ptr<SeriesFeed> feed;
    std::unique_ptr<QChartView> view;
};

TEST_F(LiveChart, ShowsWholeTrialNumbersWhereEachFlushPutsTheTicks)
{
    // Each flush changes the range, and from 1990 to 3100 the count of ticks as well.
    const struct {
        int last;
        const char* labels;
    } stages[] = {
        {1, "0 1"},
        {2, "0 1 2"},
        {620, "0 200 400 600 800"},
        {1990, "0 500 1000 1500 2000"},
        {2300, "0 1000 2000 3000"},
        {3100, "0 1000 2000 3000 4000"},
        {14999, "0 5000 10000 15000"},
    };
    for (const auto& stage : stages)
        EXPECT_EQ(XLabelsAfter(stage.last).join(' ').toStdString(), stage.labels) << stage.last;
}

// An empty chart, as a run's window opens and a paced replay waits before its first trial:
// every tick its own label.
TEST_F(LiveChart, LabelsTheTicksOfTheEmptyAxesApart)
{
    EXPECT_EQ(PaintedLabels(false, true).join(' ').toStdString(), "0.00 0.25 0.50 0.75 1.00");
    EXPECT_EQ(PaintedLabels(true, true).join(' ').toStdString(), "0.00 0.25 0.50 0.75 1.00");
    // The first trials take whole trial numbers again.
    EXPECT_EQ(XLabelsAfter(2).join(' ').toStdString(), "0 1 2");
}

// Values of any size as plain numbers, every label of the axis with the same decimals, painted
// so at once.
TEST_F(LiveChart, WritesEveryValueLabelInOneStyle)
{
    const struct {
        double low, high;
        const char* labels;
    } ranges[] = {
        {0.0, 1.2e6, "0 500000 1000000 1500000"},
        {0.0, 1.2, "0.0 0.5 1.0 1.5"},
        {-3e-5, 0.0, "-0.00004 -0.00003 -0.00002 -0.00001 0.00000"},
        {0.0, 3.0, "0 1 2 3"},
    };
    auto* axisX = static_cast<QValueAxis*>(chart->axes(Qt::Horizontal).front());
    auto* axisY = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
    for (const auto& range : ranges) {
        feed = std::make_unique<SeriesFeed>(series, axisX, axisY);  // these two values alone
        values[0] = range.low;
        values[1] = range.high;
        EXPECT_EQ(LabelsAfter(1, true, true).join(' ').toStdString(), range.labels);
    }
}

}  // namespace
}  // namespace sodrava
