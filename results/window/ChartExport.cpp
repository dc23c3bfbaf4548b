/*
 * Exports a chart widget as a BMP or JPEG file chosen through a prompt and tells the user the
 * outcome. The picture is rendered and encoded wholly in memory before ReplaceFileAtomically
 * touches the disk, so an encoding error leaves an existing file as it was.
 */
#include "results/window/ChartExport.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <string>

#include "language/Tr.h"
#include "numerics/Messages.h"
#include "params/AtomicFile.h"
#include "results/window/BmpWriter.h"
#include "results/window/JpegWriter.h"
#include "results/window/SaveDialog.h"

namespace sodrava {

namespace {

// The pattern arrives as a key and is translated here, before the name is inserted, so a file name
// never becomes part of the text looked up.
MessageBox Information(const char* pattern, const QString& fileName)
{
    return {Format(Tr(pattern), fileName.toStdString()), Tr("Informacija"), MessageButtons::Ok,
            MessageIcon::Information};
}

QString PictureExtension(PictureFormat format)
{
    return format == PictureFormat::Bmp ? QStringLiteral("bmp") : QStringLiteral("jpg");
}

QStringList PictureFilters(PictureFormat format)
{
    if (format == PictureFormat::Bmp)
        return {QStringLiteral("Bitmaps (*.bmp)")};
    return {QStringLiteral("All (*.jpg *.jpeg)"), QStringLiteral("JPEG Image File (*.jpg)"),
            QStringLiteral("JPEG Image File (*.jpeg)")};
}

}  // namespace

QImage RenderChart(QWidget& chart)
{
    QImage picture(chart.size(), QImage::Format_RGB32);
    // An empty widget yields a null image, and it is returned as it is. The fill gives the
    // background a defined colour where the chart paints nothing.
    if (!picture.isNull()) {
        picture.fill(chart.palette().window().color());
        chart.render(&picture);
    }
    return picture;
}

void ExportChart(QWidget& chart, SaveFilePrompt& prompt, PictureFormat format,
                 MessagePresenter& messages)
{
    const auto chosen = prompt.Execute(PictureExtension(format), PictureFilters(format));
    if (!chosen)
        return;
    const QImage picture = RenderChart(chart);
    // Made absolute so that the message names the full path; encodeName then turns it into the
    // bytes the file system expects.
    const QString fileName = QFileInfo(*chosen).absoluteFilePath();
    try {
        const std::string bytes =
            format == PictureFormat::Bmp ? EncodeBmp(picture) : EncodeJpeg(picture);
        ReplaceFileAtomically(QFile::encodeName(fileName).toStdString(), bytes);
        ShowMessage(&messages, Information(TrKey("Failas %1 sėkmingai išsaugotas"), fileName));
    } catch (const std::exception&) {
        ShowMessage(&messages, Information(TrKey("Klaida išsaugant failą %1"), fileName));
    }
}

}  // namespace sodrava
