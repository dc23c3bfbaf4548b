#include "functions/FormulaObjective.h"

#include <cfenv>
#include <algorithm>
#include <charconv>
#include <numbers>
#include <vector>

#include <muParser.h>

#include "language/Tr.h"

namespace sodrava {

namespace {

// The 1-based character (not byte) at a byte offset of UTF-8 text.
int CharacterAt(const std::string& text, int offset)
{
    int characters = 1;
    for (int i = 0; i < offset && i < static_cast<int>(text.size()); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++characters;
    return characters;
}

// The parser hands tokens back with the blank it appends to every formula.
std::string Quoted(std::string token)
{
    token.erase(token.find_last_not_of(" \t") + 1);
    return InQuotes(token);
}

std::string WhatIsWrong(const mu::ParserError& error)
{
    const std::string token = error.GetToken();
    switch (error.GetCode()) {
    case mu::ecUNEXPECTED_OPERATOR: return Format(Tr("netikėtas operatorius %1"), Quoted(token));
    case mu::ecUNASSIGNABLE_TOKEN: return Format(Tr("neatpažintas ženklas %1"), Quoted(token));
    case mu::ecUNEXPECTED_EOF: return Tr("formulė baigiasi per anksti");
    case mu::ecUNEXPECTED_ARG_SEP: return Tr("netikėtas kablelis");
    case mu::ecUNEXPECTED_ARG: return Tr("netikėtas argumentas");
    case mu::ecUNEXPECTED_VAL: return Format(Tr("netikėta reikšmė %1"), Quoted(token));
    case mu::ecUNEXPECTED_VAR: return Format(Tr("netikėtas kintamasis %1"), Quoted(token));
    case mu::ecUNEXPECTED_PARENS: return Format(Tr("netikėtas skliaustas %1"), Quoted(token));
    case mu::ecMISSING_PARENS: return Tr("trūksta uždarančio skliausto");
    case mu::ecUNEXPECTED_FUN: return Format(Tr("netikėta funkcija %1"), Quoted(token));
    case mu::ecTOO_MANY_PARAMS: return Format(Tr("per daug funkcijos %1 argumentų"), Quoted(token));
    case mu::ecTOO_FEW_PARAMS: return Format(Tr("per mažai funkcijos %1 argumentų"), Quoted(token));
    case mu::ecINVALID_CHARACTERS_FOUND: return Tr("neleistini simboliai");
    default: return error.GetMsg();
    }
}

constexpr int kLongestFormula = mu::MaxLenExpression - 1;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Where the name stands that a parenthesis at `open` follows (blanks between them allowed), or
// npos.
std::size_t NameBefore(const std::string& text, std::size_t open)
{
    std::size_t end = std::min(open, text.size());
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    std::size_t begin = end;
    while (begin > 0 && IsNameCharacter(text[begin - 1]))
        --begin;
    const bool name = begin < end && !(text[begin] >= '0' && text[begin] <= '9');
    return name ? begin : std::string::npos;
}

std::size_t NameEnd(const std::string& text, std::size_t begin)
{
    while (begin < text.size() && IsNameCharacter(text[begin]))
        ++begin;
    return begin;
}

std::string FunctionNames(const mu::Parser& parser)
{
    std::string names;
    for (const auto& [name, ignored] : parser.GetFunDef())
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

[[noreturn]] void RefuseAt(const std::string& text, std::size_t offset, const std::string& what)
{
    throw FunctionError(Format(Tr("Formulė neteisinga ties %1 simboliu: %2."),
                               CharacterAt(text, static_cast<int>(offset)), what));
}

[[noreturn]] void Refuse(const std::string& text, const mu::ParserError& error,
                         const mu::Parser& parser)
{
    const int position = error.GetPos();
    // The parser reads an unknown name before a parenthesis as a misplaced parenthesis.
    if (error.GetCode() == mu::ecUNEXPECTED_PARENS && position >= 0 &&
        static_cast<std::size_t>(position) < text.size() && text[position] == '(') {
        const std::size_t name = NameBefore(text, static_cast<std::size_t>(position));
        const std::size_t end = name == std::string::npos ? name : NameEnd(text, name);
        if (name != std::string::npos && !parser.GetFunDef().count(text.substr(name, end - name)))
            RefuseAt(text, name,
                     Format(Tr("nežinoma funkcija %1 (galimos: %2)"),
                            Quoted(text.substr(name, end - name)), FunctionNames(parser)));
        if (name != std::string::npos && end < static_cast<std::size_t>(position))
            RefuseAt(text, end,
                     Format(Tr("tarp funkcijos %1 ir skliausto negali būti tarpo"),
                            Quoted(text.substr(name, end - name))));
    }
    // The parser's limit counts the blank it appends.
    if (error.GetCode() == mu::ecEXPRESSION_TOO_LONG)
        RefuseAt(text, static_cast<std::size_t>(kLongestFormula),
                 Format(Tr("formulė ilgesnė nei %1 simbolių"), kLongestFormula));
    if (position < 0)
        throw FunctionError(Format(Tr("Formulė neteisinga: %1."), WhatIsWrong(error)));
    RefuseAt(text, static_cast<std::size_t>(position), WhatIsWrong(error));
}

// The index of "x1".."xN" counted from 0, or -1. looksLikeOne tells an "x" and a number (x0, x7
// when N = 5) from any other name (x01, y).
int VariableIndex(const std::string& name, int N, bool& looksLikeOne)
{
    const std::string digits = name.substr(name.empty() ? 0 : 1);
    looksLikeOne = name.starts_with('x') && !digits.empty() &&
                   digits.find_first_not_of("0123456789") == std::string::npos &&
                   (digits[0] != '0' || digits.size() == 1);
    if (!looksLikeOne)
        return -1;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && number >= 1 && number <= N ? number - 1 : -1;
}

class FormulaObjective final : public RunObjective {
public:
    FormulaObjective(const std::string& text, int N)
    {
        if (text.find_first_not_of(" \t") == std::string::npos)
            throw FunctionError(Tr("Formulė tuščia: įrašykite funkciją, pavyzdžiui x1^2 + x2^2."));
        try {
            parser_.DefineConst("pi", std::numbers::pi);
            parser_.DefineConst("e", std::numbers::e);
            parser_.SetExpr(text);
            // A copy: defining a variable changes the parser's own map.
            const mu::varmap_type used = UsedVariables(text);
            BindVariables(text, used, N);
            Prepare();
        } catch (const mu::ParserError& error) {
            Refuse(text, error, parser_);
        }
    }

    double Value(const double* x) override
    {
        for (std::size_t k = 0; k < indices_.size(); ++k)
            values_[k] = x[indices_[k]];
        try {
            return parser_.Eval();
        } catch (const mu::ParserError& error) {
            throw FunctionError(Format(Tr("Formulė: %1"), error.GetMsg()));
        }
    }

private:
    // The parser folds the formula's constant parts while it reads it. A part that fails (1/0)
    // must fail in every trial with the run's error instead, so such a formula is read again
    // without folding.
    mu::varmap_type UsedVariables(const std::string& text)
    {
        std::fexcept_t flags;
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        std::feclearexcept(kFolding);
        mu::varmap_type used = parser_.GetUsedVar();
        const bool failed = std::fetestexcept(kFolding) != 0;
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
        if (failed) {
            parser_.EnableOptimizer(false);
            parser_.SetExpr(text);
        }
        return used;
    }

    static constexpr int kFolding = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

    void BindVariables(const std::string& text, const mu::varmap_type& used, int N)
    {
        values_.assign(used.size(), 0.0);
        for (const auto& [name, ignored] : used) {
            bool looksLikeVariable = false;
            const int index = VariableIndex(name, N, looksLikeVariable);
            if (index < 0 && looksLikeVariable)
                throw FunctionError(
                    Format(Tr("Formulėje yra kintamasis %1, o N = %2: galimi x1..x%2."), name, N));
            // The parser takes a number beyond the doubles for a name.
            if (!name.empty() && ((name[0] >= '0' && name[0] <= '9') || name[0] == '.'))
                RefuseAt(text, text.find(name),
                         Format(Tr("skaičius %1 už realiųjų skaičių ribų"), Quoted(name)));
            if (index < 0)
                throw FunctionError(Format(
                    Tr("Formulėje yra nežinomas vardas %1: galimi kintamieji x1..x%2, konstantos "
                       "pi ir e."),
                    Quoted(name), N));
            parser_.DefineVar(name, &values_[indices_.size()]);
            indices_.push_back(index);
        }
    }

    // The parser turns the text into its code at the first evaluation; that one happens here,
    // with every flag it raises put back as it was.
    void Prepare()
    {
        std::fexcept_t flags;
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        parser_.Eval();
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
        // The parser takes "x1, x2" for two results; a comma belongs between arguments only.
        if (parser_.GetNumResults() != 1)
            throw FunctionError(Tr("Formulė neteisinga: kablelis skiria tik funkcijos argumentus, "
                                   "o dešimtainis skirtukas yra taškas."));
    }

    mu::Parser parser_;
    std::vector<double> values_;  // what the parser's variables point to
    std::vector<int> indices_;    // the coordinate of each
};

}  // namespace

std::unique_ptr<RunObjective> MakeFormulaObjective(const std::string& text, int N)
{
    return std::make_unique<FormulaObjective>(text, N);
}

}  // namespace sodrava
