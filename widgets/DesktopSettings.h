#pragma once
#include <QSettings>

class QWidget;

namespace sodrava {

// The desktop's own file beside "bkonfig.ini" (the language, window sizes): "bkonfig.ini"
// travels between machines, these need not. Found anew each time, as the settings file is.
QSettings DesktopSettings();

// A window's size and place as it was last closed; false (the window untouched) the first time.
bool RestorePlace(QWidget& window, const QString& key);
void KeepPlace(const QWidget& window, const QString& key);

}  // namespace sodrava
