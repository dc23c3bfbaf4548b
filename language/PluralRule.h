// The plural rule of a catalogue's header ("plural=(n != 1);"), the C expression gettext uses.
#pragma once

#include <string>
#include <string_view>

namespace sodrava {

class PluralRule {
public:
    PluralRule() = default;  // English: one and other
    static bool Parses(std::string_view expression);
    // English's rule when the header holds none that parses.
    static PluralRule FromHeader(std::string_view header);

    int Form(long long n) const;
    int Count() const { return count_; }

private:
    std::string expression_ = "n != 1";
    int count_ = 2;
};

}  // namespace sodrava
