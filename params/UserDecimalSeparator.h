#pragma once

namespace sodrava {

// The user's decimal separator, as the desktop program takes it (Qt's reading of the locale, so
// that both front ends and the tools agree even where the system lacks the locale's own data); the
// core needs one ASCII character, so a locale with any other separator reads with a period.
char UserDecimalSeparator();

}  // namespace sodrava
