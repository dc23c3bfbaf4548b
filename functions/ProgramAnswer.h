#pragma once
#include <string_view>

namespace sodrava {

enum class AnswerFault { None, NotANumber, NotFinite };

struct ProgramAnswer {
    double value = 0.0;
    AnswerFault fault = AnswerFault::None;
};

// One line of an external program's answer (without its newline): one number in C syntax with a
// period, blanks around it allowed, whatever the locale. A number too small for a double reads
// as a signed zero; one too large, an infinity or a NaN is not finite.
ProgramAnswer ParseProgramAnswer(std::string_view line);

}  // namespace sodrava
