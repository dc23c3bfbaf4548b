/*
 * Draws a chart widget into an image, encodes it as BMP or JPEG and stores it under the name the
 * user picks. ExportChart runs the steps in order: prompt, render, encode, write, message. The
 * write goes through TemporaryFile, whose calls must come as Write, FlushAndClose, RenameTo,
 * because its destructor unlinks the file unless the rename succeeded. A failed create, permission
 * change, write, flush or rename throws WriteError.
 */
#include "results/ChartExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "numerics/Messages.h"
#include "params/ProfileFile.h"
#include "results/BmpWriter.h"
#include "results/JpegWriter.h"
#include "results/SaveDialog.h"

namespace sodrava {

namespace {

// The temporary file of a save; removed unless it was renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        std::random_device random;
        const std::string prefix = "." + target.filename().string() + ".tmp";
        // O_EXCL refuses a name that already exists, so a file belonging to someone else is not
        // opened and overwritten. A clash (EEXIST) draws a new random suffix, up to 100 times; a
        // different error ends the loop at once.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = target.parent_path() / (prefix + std::to_string(random() % 1000000000u));
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        // Kept apart from fd_, which FlushAndClose resets to -1 while the file on disk must still
        // be unlinked if the rename fails.
        created_ = fd_ >= 0;
    }
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Created() const { return created_; }
    int Descriptor() const { return fd_; }

    bool Write(std::string_view bytes) const
    {
        // write may take only part of the bytes: if 600 of 1000 are taken, the view shrinks to the
        // last 400 and the loop goes on. A call interrupted by a signal is repeated, and empty
        // input succeeds without a call.
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes.remove_prefix(std::size_t(written));
        }
        return true;
    }
    // A full disk may show only here.
    bool FlushAndClose()
    {
        const bool flushed = ::fsync(fd_) == 0;
        const bool closed = ::close(fd_) == 0;
        // Cleared whatever close returned, so that the destructor does not close the same
        // descriptor number a second time.
        fd_ = -1;
        return flushed && closed;
    }
    bool RenameTo(const std::filesystem::path& target)
    {
        renamed_ = ::rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

MessageBox Information(const char* pattern, const QString& fileName)
{
    // The pattern must contain "%s"; without it find returns npos and replace throws
    // std::out_of_range.
    std::string text = pattern;
    text.replace(text.find("%s"), 2, fileName.toStdString());
    return {text, "Information", MessageButtons::Ok, MessageIcon::Information};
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

// Writes a temporary file beside the target, flushes it and renames it over the target, so a
// failed save never leaves a partial file under the name; throws WriteError.
void SavePictureFile(const std::filesystem::path& name, std::string_view bytes)
{
    // Saved through a link, the link stays and the file it names is replaced.
    std::error_code error;
    std::filesystem::path target = name;
    if (std::filesystem::is_symlink(name, error))
        if (auto resolved = std::filesystem::canonical(name, error); !error)
            target = std::move(resolved);
    struct stat existing {};
    // Only an existing regular file hands on its mode; a new file keeps 0666 less the umask.
    const bool replaces = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    TemporaryFile temporary(target);
    if (!temporary.Created())
        throw WriteError(name);
    // A replaced picture keeps its permissions.
    if (replaces && ::fchmod(temporary.Descriptor(), existing.st_mode & 07777) != 0)
        throw WriteError(name);
    if (!temporary.Write(bytes) || !temporary.FlushAndClose() || !temporary.RenameTo(target))
        throw WriteError(name);
}

}  // namespace

QImage RenderChart(QWidget& chart)
{
    QImage picture(chart.size(), QImage::Format_RGB32);
    // A widget of zero width or height gives a null image, which is returned undrawn. Otherwise
    // the pixels start out undefined, hence the fill before rendering.
    if (!picture.isNull()) {
        picture.fill(chart.palette().window().color());
        chart.render(&picture);
    }
    return picture;
}

void ExportChart(QWidget& chart, SaveFilePrompt& prompt, PictureFormat format)
{
    const auto chosen = prompt.Execute(PictureExtension(format), PictureFilters(format));
    if (!chosen)
        return;
    // Rendered before the try block, so only failures from encoding onwards end in the failure
    // box.
    const QImage picture = RenderChart(chart);
    const QString fileName = QFileInfo(*chosen).absoluteFilePath();
    try {
        const std::string bytes =
            format == PictureFormat::Bmp ? EncodeBmp(picture) : EncodeJpeg(picture);
        SavePictureFile(QFile::encodeName(fileName).toStdString(), bytes);
        ShowMessage(Information("Failas %s sėkmingai išsaugotas", fileName));
    } catch (const std::exception&) {
        ShowMessage(Information("Klaida išsaugant failą %s", fileName));
    }
}

}  // namespace sodrava
