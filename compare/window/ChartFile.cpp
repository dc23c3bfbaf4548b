/*
 * Lays a chart out at its logical size and turns the scene into the bytes of an SVG or PNG, which
 * are complete in memory before the target file is replaced.
 */
#include "compare/window/ChartFile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "charts/SvgText.h"
#include "compare/window/ChartRender.h"
#include "params/AtomicFile.h"

namespace sodrava {

std::string ChartFileBytes(const charts::Chart& chart, PictureSize size, ChartFileFormat format)
{
    const charts::Scene scene = charts::Layout(chart, size.width, size.height);
    if (format == ChartFileFormat::Svg)
        return charts::SvgText(scene);
    // Only the bitmap takes the scale, not the layout: 800 by 500 at 1.5 is painted into 1200 by
    // 750 pixels.
    const QSize pixels(int(std::lround(size.width * size.scale)),
                       int(std::lround(size.height * size.scale)));
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner scope ends the painter before the picture is saved.
        QPainter painter(&picture);
        DrawScene(painter, QRectF(QPointF(0, 0), QSizeF(pixels)), scene);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return buffer.data().toStdString();
}

void SaveChartFile(const std::filesystem::path& file, const charts::Chart& chart, PictureSize size,
                   ChartFileFormat format)
{
    ReplaceFileAtomically(file, ChartFileBytes(chart, size, format));
}

}  // namespace sodrava
