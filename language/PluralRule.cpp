/*
 * Reads the plural rule from a catalogue header and applies it to numbers. FromHeader cuts the
 * count and the expression out of the Plural-Forms line and accepts them only if the expression
 * parses; Form then evaluates the stored text again for each number. The evaluator is a recursive
 * descent parser with one method per precedence level, from the conditional down to a single
 * operand. The levels share a read position and a failure flag, and the flag is checked only at
 * the end.
 */
#include "language/PluralRule.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace sodrava {
namespace {

// Evaluates while it parses: the expressions are a few dozen characters and read rarely.
class Evaluator {
public:
    // Keeps a view of the text, so the expression must outlive the evaluator. One object serves
    // one evaluation, since the position is not reset.
    Evaluator(std::string_view text, long long n) : text_(text), n_(n) {}

    std::optional<long long> Whole()
    {
        // Text left over after a complete expression is an error, so "n 1" gives nothing rather
        // than n.
        const long long value = Conditional();
        Skip();
        if (failed_ || at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    void Skip()
    {
        // The cast matters: isspace is undefined for negative char values.
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
            ++at_;
    }

    bool Take(std::string_view token)
    {
        // Moves past the token only when it matches, apart from the leading spaces, so callers can
        // try one operator after another at the same place.
        Skip();
        if (text_.substr(at_, token.size()) != token)
            return false;
        // "<" is not the start of "<=", "!" not the start of "!=".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!"))
            return false;
        at_ += token.size();
        return true;
    }

    long long Conditional()
    {
        // Both branches are parsed and computed, because the position has to pass them; only the
        // chosen value is returned. A division by zero in the other branch therefore fails the
        // whole expression. Recursion on the right lets "a ? 0 : b ? 1 : 2" chain without
        // parentheses.
        const long long condition = Or();
        if (!Take("?"))
            return condition;
        const long long yes = Conditional();
        if (!Take(":"))
            failed_ = true;
        const long long no = Conditional();
        return condition != 0 ? yes : no;
    }

    long long Or()
    {
        long long value = And();
        while (Take("||")) {
            // The right side is read into a variable first. Written inside the ||, it would be
            // skipped when the left side is true and its text would stay unread.
            const long long right = And();
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }

    long long And()
    {
        long long value = Equality();
        while (Take("&&")) {
            // Read before the test for the same reason as in Or: a false left side must not leave
            // the right side unparsed.
            const long long right = Equality();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }

    long long Equality()
    {
        // Operators of one level group from the left, and comparisons yield 1 or 0: "n == 1 == 0"
        // compares the result of n == 1 with 0.
        long long value = Relation();
        for (;;) {
            if (Take("=="))
                value = value == Relation() ? 1 : 0;
            else if (Take("!="))
                value = value != Relation() ? 1 : 0;
            else
                return value;
        }
    }

    long long Relation()
    {
        long long value = Sum();
        for (;;) {
            if (Take("<="))
                value = value <= Sum() ? 1 : 0;
            else if (Take(">="))
                value = value >= Sum() ? 1 : 0;
            else if (Take("<"))
                value = value < Sum() ? 1 : 0;
            else if (Take(">"))
                value = value > Sum() ? 1 : 0;
            else
                return value;
        }
    }

    long long Sum()
    {
        long long value = Product();
        for (;;) {
            if (Take("+"))
                value += Product();
            else if (Take("-"))
                value -= Product();
            else
                return value;
        }
    }

    long long Product()
    {
        long long value = Unary();
        for (;;) {
            // Each Take runs only if the one before it failed; otherwise a second operator could
            // be consumed before its operand.
            const bool times = Take("*");
            const bool divide = !times && Take("/");
            const bool rest = !times && !divide && Take("%");
            if (!times && !divide && !rest)
                return value;
            const long long right = Unary();
            // A zero divisor sets the flag and leaves value alone, so parsing goes on without
            // dividing and Whole reports the failure.
            if (times)
                value *= right;
            else if (right == 0)
                failed_ = true;
            else
                value = divide ? value / right : value % right;
        }
    }

    long long Unary()
    {
        // The negation applies to the next operand only, so "!n % 2" means (!n) % 2.
        if (Take("!"))
            return Unary() == 0 ? 1 : 0;
        if (Take("(")) {
            const long long value = Conditional();
            if (!Take(")"))
                failed_ = true;
            return value;
        }
        Skip();
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return n_;
        }
        long long value = 0;
        // With no digits, end stays at the start, so the position does not move and the flag is
        // set. A number too large for long long fails as well.
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
        if (error != std::errc())
            failed_ = true;
        at_ = static_cast<std::size_t>(end - text_.data());
        return value;
    }

    std::string_view text_;
    long long n_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The value after "name=" up to the ";" that ends it.
std::optional<std::string_view> Field(std::string_view header, std::string_view name)
{
    // The search stays within this one header line, so a field name elsewhere in the header is not
    // picked up.
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return std::nullopt;
    std::string_view rest = header.substr(line);
    rest = rest.substr(0, rest.find('\n'));
    std::size_t at = rest.find(name);
    // "plural=" is also the end of "nplurals=".
    while (at != std::string_view::npos && at > 0 && rest[at - 1] == 'n')
        at = rest.find(name, at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    rest = rest.substr(at + name.size());
    // Without a ";" the value runs to the end of the line.
    return rest.substr(0, rest.find(';'));
}

}  // namespace

bool PluralRule::Parses(std::string_view expression)
{
    // One trial number is enough to find syntax errors, as every part is parsed whatever its
    // value. A divisor that is zero only for some other n shows up later, in Form.
    return Evaluator(expression, 1).Whole().has_value();
}

PluralRule PluralRule::FromHeader(std::string_view header)
{
    // Each failure returns this rule with its defaults; count and expression are set together,
    // after both have passed.
    PluralRule rule;
    const auto count = Field(header, "nplurals=");
    const auto expression = Field(header, "plural=");
    int parsed = 0;
    if (!count || !expression ||
        std::from_chars(count->data(), count->data() + count->size(), parsed).ec != std::errc() ||
        parsed < 1 || !Parses(*expression))
        return rule;
    rule.count_ = parsed;
    rule.expression_ = std::string(*expression);
    return rule;
}

int PluralRule::Form(long long n) const
{
    // For "n%10==1 ? 0 : 1" and n = 21, the remainder is 1, the comparison gives 1 and the form is
    // 0; n = 5 gives form 1. A failed evaluation is treated like a form out of range.
    const std::optional<long long> form = Evaluator(expression_, n).Whole();
    // A form the catalogue does not hold falls back to its first.
    if (!form || *form < 0 || *form >= count_)
        return 0;
    return static_cast<int>(*form);
}

}  // namespace sodrava
