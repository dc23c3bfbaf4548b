// The desktop's language: the user's choice from the "Kalba / Language" menu, else the locale's,
// with Qt's own dialogs in it where Qt ships a translation.
#pragma once

#include <functional>

#include <QString>

#include "numerics/Messages.h"

class QCoreApplication;
class QMenu;

namespace sodrava {

// The language the user chose, "" to follow the locale; kept in the user's own configuration.
QString ChosenLanguage();
void SetChosenLanguage(const QString& language);

// Speaks the chosen language and installs Qt's translation of its own texts. Before any window.
void UseDesktopLanguage(QCoreApplication& application);

// The menu's items: the locale's language, Lietuvių, English. A choice is kept and `chosen`
// called; the texts change when the program starts next, as ChangeAtNextStart says where the
// program is not started again at once.
void AddLanguageItems(QMenu& menu, const std::function<void()>& chosen);
MessageBox ChangeAtNextStart();

}  // namespace sodrava
