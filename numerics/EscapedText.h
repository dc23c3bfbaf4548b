#pragma once
#include <string>
#include <string_view>

namespace sodrava {

// The text with every control character written out (\0, \t, \n, \r, \x1b, \x7f), so that a
// message shows all of a value: a NUL would end it, a carriage return or an escape sequence
// would hide or rewrite what stands before it. Other bytes stay as they are.
std::string EscapedText(std::string_view text);

}  // namespace sodrava
