/*
 * Copies a results window's trial values, texts, images and curve into one value, so two runs
 * compare with a single ==.
 */
#pragma once
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QString>

#include <vector>

#include "results/window/PlotImage.h"
#include "results/window/isved.h"

namespace sodrava::test {

// What a results window shows at the end of its run.
struct ShownRun {
    // Compared exactly, unlike the points of series, which QPointF compares with a small
    // tolerance.
    std::vector<double> values;
    QString best, current;
    QImage projection, plot;
    QList<QPointF> series;
    bool operator==(const ShownRun&) const = default;
};

inline ShownRun Shown(const TIsvedimas& window)
{
    const SearchTrace& trace = window.Trace();
    // Only the first TrialCount slots hold trials. The initializers follow member order; swapping
    // the two texts or images would still compile.
    return {std::vector<double>(trace.Values.begin(), trace.Values.begin() + trace.TrialCount),
            window.Edit1->text(),
            window.Edit2->text(),
            window.Image2->Canvas().Bitmap(),
            window.Image3->Canvas().Bitmap(),
            window.Series1->points()};
}

}  // namespace sodrava::test
