// The system's reason for a failed call, in the user's language.
#pragma once

#include <string>

namespace sodrava {

// The text of an errno value as the command-line tools' texts speak: the C library's English
// under C, POSIX and English, Lithuanian under lt for the errors met with files, folders and
// programs. Debian ships no Lithuanian catalogue of the C library, so those are ours.
std::string SystemErrorText(int error);

}  // namespace sodrava
