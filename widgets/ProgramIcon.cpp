/*
 * Loads the icon from an SVG in the Qt resources.
 */
#include "widgets/ProgramIcon.h"

#include <QString>

namespace sodrava {

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/sodrava/sodrava.svg"));
}

}  // namespace sodrava
