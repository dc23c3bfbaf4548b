#pragma once
#include <QIcon>

namespace sodrava {

// The program's own icon (the one the desktop entry names), for windows that a window manager
// or an MDI title bar would otherwise show with the toolkit's logo.
QIcon ProgramIcon();

}  // namespace sodrava
