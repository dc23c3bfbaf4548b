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
        for (QValueAxis* axis : {axisX, axisY})
            axis->setLabelFormat(QStringLiteral("%g"));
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
    QStringList XLabelsAfter(int last)
    {
        feed->Append(values.data(), last);
        feed->Flush();
        view->repaint();
        std::vector<std::pair<double, QString>> below;
        for (const QGraphicsItem* item : view->scene()->items())
            if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                text && text->isVisible() && !text->toPlainText().isEmpty() &&
                text->scenePos().y() >= chart->plotArea().bottom())
                below.emplace_back(text->scenePos().x(), text->toPlainText());
        std::sort(below.begin(), below.end());
        QStringList labels;
        for (const auto& [x, label] : below)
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

}  // namespace
}  // namespace sodrava
