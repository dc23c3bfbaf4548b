#pragma once
#include <QLocale>
#include <QString>

namespace sodrava {

// The user's decimal separator, as the desktop program takes it; the core needs one ASCII
// character, so a locale with any other separator reads with a period.
inline char UserDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 128)
        return static_cast<char>(point.front().unicode());
    return '.';
}

}  // namespace sodrava
