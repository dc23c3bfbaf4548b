/*
 * Draws a chart model through DrawChart into an in-memory PNG or SVG and, for saving, hands the
 * finished bytes to the atomic file replacement.
 */
#include "compare/window/ChartFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "compare/window/ChartRender.h"
#include "params/AtomicFile.h"

namespace sodrava {

std::string ChartFileBytes(const ChartModel& model, QSize size, ChartFileFormat format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (format == ChartFileFormat::Png) {
        QImage picture(size, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        picture.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is saved.
            QPainter painter(&picture);
            DrawChart(painter, area, model);
        }
        picture.save(&buffer, "PNG");
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(area);
        generator.setTitle(QString::fromStdString(model.title));
        // Declared after the generator, so it is destroyed first, which completes the SVG before
        // the buffer is read.
        QPainter painter(&generator);
        DrawChart(painter, area, model);
    }
    return buffer.data().toStdString();
}

void SaveChartFile(const std::filesystem::path& file, const ChartModel& model, QSize size,
                   ChartFileFormat format)
{
    ReplaceFileAtomically(file, ChartFileBytes(model, size, format));
}

}  // namespace sodrava
