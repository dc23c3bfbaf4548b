#pragma once
#include <QString>

#include <string>

namespace sodrava {

// The heading a column of the comparison's files has in the window; a column without one keeps
// its file name.
QString ColumnHeading(const std::string& column);

}  // namespace sodrava
