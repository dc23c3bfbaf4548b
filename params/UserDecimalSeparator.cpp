/*
 * Takes the system locale's decimal point from Qt, or a period unless it is one ASCII character.
 */
#include "params/UserDecimalSeparator.h"

#include <QLocale>
#include <QString>

namespace sodrava {

char UserDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.front().unicode() < 128)
        return static_cast<char>(point.front().unicode());
    return '.';
}

}  // namespace sodrava
