/*
 * Keeps window geometry as bytes under the caller's key: RestorePlace reads what KeepPlace wrote,
 * each through a short-lived QSettings on the same file, beside the one ConfigFilePath names.
 */
#include "widgets/DesktopSettings.h"

#include <QFile>
#include <QWidget>

#include "params/ConfigFile.h"

namespace sodrava {

QSettings DesktopSettings()
{
    const std::filesystem::path file = ConfigFilePath().parent_path() / "desktop.ini";
    return QSettings(QFile::decodeName(file.c_str()), QSettings::IniFormat);
}

bool RestorePlace(QWidget& window, const QString& key)
{
    const QByteArray place = DesktopSettings().value(key).toByteArray();
    // Bytes that restoreGeometry rejects also give false.
    return !place.isEmpty() && window.restoreGeometry(place);
}

void KeepPlace(const QWidget& window, const QString& key)
{
    DesktopSettings().setValue(key, window.saveGeometry());
}

}  // namespace sodrava
