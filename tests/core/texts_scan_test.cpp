// Every text the programs show goes through the catalogue, and every text looked up is in it.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/PoFile.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

struct Literal {
    std::size_t at = 0;  // of its opening quote
    std::string text;    // adjacent literals joined
    int line = 0;
};

// A source with its comments and the insides of its literals blanked (same length and lines), so
// that calls are found in code only, and its string literals.
struct Source {
    std::string code;
    std::vector<Literal> literals;
};

Source Parse(const std::string& text)
{
    Source source{text, {}};
    std::string& code = source.code;
    const auto blank = [&code](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < code.size(); ++k)
            code[k] = code[k] == '\n' ? '\n' : ' ';
    };
    int line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n')
            ++line;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = std::min(text.find('\n', i), text.size());
            blank(i, end);
            i = end - 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            for (std::size_t k = i; k < close; ++k)
                line += text[k] == '\n' ? 1 : 0;
            blank(i, close + 2);
            i = close + 1;
        } else if (c == '\'') {
            const std::size_t end = i + (text[i + 1] == '\\' ? 3 : 2);
            blank(i + 1, end);
            i = end;
        } else if (c == '"' && i > 0 && text[i - 1] == 'R' && text[i + 1] == '(') {
            // A raw literal, as the style sheets are written.
            const std::size_t close = text.find(")\"", i);
            Literal literal{i, text.substr(i + 2, close - i - 2), line};
            for (std::size_t k = i; k < close; ++k)
                line += text[k] == '\n' ? 1 : 0;
            blank(i + 1, close + 1);
            source.literals.push_back(literal);
            i = close + 1;
        } else if (c == '"') {
            Literal literal{i, {}, line};
            std::size_t k = i + 1;
            for (;;) {
                // Escapes as the catalogue reads them.
                while (text[k] != '"') {
                    if (text[k] == '\\') {
                        const char escaped = text[++k];
                        literal.text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                        ++k;
                    } else {
                        literal.text += text[k++];
                    }
                }
                blank(i + 1, k);
                // An adjacent literal continues this one.
                std::size_t next = k + 1;
                while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                    ++next;
                if (next < text.size() && text[next] == '"') {
                    for (std::size_t m = k; m < next; ++m)
                        line += text[m] == '\n' ? 1 : 0;
                    k = next + 1;
                    continue;
                }
                break;
            }
            source.literals.push_back(literal);
            i = k;
        }
    }
    return source;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Span {
    std::size_t begin = 0, end = 0;
    bool plural = false;  // its first literal is the key, the others the forms
};

// Where the bracket opened at `open` closes, in code without literals or comments.
std::size_t Close(const std::string& code, std::size_t open)
{
    int depth = 0;
    for (std::size_t k = open; k < code.size(); ++k) {
        if (code[k] == '(' || code[k] == '{' || code[k] == '[')
            ++depth;
        else if ((code[k] == ')' || code[k] == '}' || code[k] == ']') && --depth == 0)
            return k;
    }
    return code.size();
}

// The arguments of every call or braced construction whose name `chosen` picks.
template <class Choice>
std::vector<Span> Calls(const std::string& code, Choice chosen)
{
    std::vector<Span> spans;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (!IsNameChar(code[i]) || (i > 0 && IsNameChar(code[i - 1])))
            continue;
        std::size_t end = i;
        while (end < code.size() && IsNameChar(code[end]))
            ++end;
        const std::string_view name(code.data() + i, end - i);
        std::size_t open = end;
        while (open < code.size() && (code[open] == ' ' || code[open] == '\n'))
            ++open;
        if (open < code.size() && (code[open] == '(' || code[open] == '{') && chosen(name))
            spans.push_back({open, Close(code, open), name.back() == 'N'});
        i = end - 1;
    }
    return spans;
}

// The statements from `word` to their semicolon.
std::vector<Span> Statements(const std::string& code, std::string_view word)
{
    std::vector<Span> spans;
    for (std::size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        if ((at > 0 && IsNameChar(code[at - 1])) || IsNameChar(code[at + word.size()]))
            continue;
        std::size_t end = at;
        while (end < code.size() && code[end] != ';') {
            if (code[end] == '(' || code[end] == '{')
                end = Close(code, end);
            ++end;
        }
        spans.push_back({at, end, false});
    }
    return spans;
}

const std::set<std::string_view> kLookups = {"Tr",    "TrTool", "TrN", "TrToolN",
                                             "TrKey", "QTr",    "QTrN"};

// What carries a text to a user: errors thrown or made, and the tools' standard error.
std::vector<Span> MessageSpans(const std::string& code)
{
    std::vector<Span> spans = Calls(code, [](std::string_view name) {
        return name.ends_with("Error") || name.ends_with("_error") || name.ends_with("Exception") ||
               name.ends_with("Refusal") || name.ends_with("Message");
    });
    for (const std::string_view word : {"throw", "err", "cerr"}) {
        for (const Span& span : Statements(code, word))
            if (word == "throw" ||
                code.compare(code.find_first_not_of(" \n", span.begin + word.size()), 2, "<<") == 0)
                spans.push_back(span);
    }
    return spans;
}

bool HasLithuanianLetter(std::string_view text)
{
    for (const char* letter : {"ą", "č", "ę", "ė", "į", "š", "ų", "ū", "ž", "Ą", "Č", "Ę", "Ė",
                               "Į", "Š", "Ų", "Ū", "Ž"})
        if (text.find(letter) != std::string::npos)
            return true;
    return false;
}

// The words of a text, lower case, of four letters or more.
std::vector<std::string> Words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        if (std::isalpha(c) || c >= 0x80) {
            word += static_cast<char>(std::tolower(c));
            continue;
        }
        if (word.size() >= 4)
            words.push_back(word);
        word.clear();
    }
    return words;
}

// Whether a text reads as words rather than a name, a key or a format: a space between letters.
bool HasWords(std::string_view text)
{
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ' ' && std::isalpha(static_cast<unsigned char>(text[i - 1])) &&
            std::isalpha(static_cast<unsigned char>(text[i + 1])))
            return true;
    return false;
}

struct Catalogue {
    std::set<std::string> keys;
    std::set<std::string> lithuanianWords;  // of its texts and never of their English
};

Catalogue ReadCatalogue()
{
    Catalogue catalogue;
    std::set<std::string> english;
    for (const test::PoEntry& entry : test::ReadPoFile(SODRAVA_SOURCE_DIR "/language/po/en.po")) {
        catalogue.keys.insert(entry.key);
        for (const std::string& text : {entry.key, entry.pluralKey})
            for (std::string& word : Words(text))
                catalogue.lithuanianWords.insert(std::move(word));
        for (const std::string& translation : entry.translations)
            for (std::string& word : Words(translation))
                english.insert(std::move(word));
    }
    // Words of both languages that the catalogue's English happens not to use.
    english.insert("bent");
    for (const std::string& word : english)
        catalogue.lithuanianWords.erase(word);
    return catalogue;
}

// Texts that are not shown as the interface's, by file: names of things, the reason a plugin
// passes back to the catalogue's lookup, the faults of the program itself, and the platform's
// own English errors and warnings that the system shows as they are in every language.
const std::set<std::pair<std::string, std::string>> kNotShown = {
    {"methods/pagmo/PagmoEvolve.cpp", "nežinomas algoritmas"},
    {"language/window/DesktopLanguage.cpp", "Lietuvių"},
    {"app/MethodTable.cpp", "no method of value "},
    {"numerics/Errors.cpp", "Floating point division by zero"},
    {"numerics/Errors.cpp", "Invalid floating point operation"},
    {"numerics/Errors.cpp", "Floating point overflow"},
    {"methods/TrialArithmetic.h", "Invalid floating point operation"},
    {"methods/TrialArithmetic.h", "Floating point overflow"},
    {"numerics/SequenceData.cpp", "File not found"},
    {"numerics/SequenceData.cpp", "File access denied"},
    {"numerics/SequenceData.cpp", "Disk read error"},
    {"numerics/SequenceData.cpp", "Invalid numeric input"},
    {"results/window/isved.cpp", "' is not a valid integer value"},
    {"methods/ExkorLineSearch.cpp", "WARNING: bounds are too small or too large"},
    {"methods/ExkorLineSearch.cpp", "WARNING: variation of function is too small or too large"},
    {"methods/ExkorLineState.cpp", "ERROR: function value too large"},
    {"methods/ExkorLineState.cpp", "function value too large"},
};

struct Finding {
    int line = 0;
    std::string text;
    bool lookup = false;  // a lookup the catalogue lacks, else a text that skips the catalogue
};

std::vector<Finding> Scan(const std::string& text, const std::string& name,
                          const Catalogue& catalogue)
{
    const Source source = Parse(text);
    const auto spans =
        Calls(source.code, [](std::string_view call) { return kLookups.contains(call); });
    const auto messages = MessageSpans(source.code);
    const auto inside = [](const std::vector<Span>& all, std::size_t at) {
        for (const Span& span : all)
            if (at > span.begin && at < span.end)
                return &span;
        return static_cast<const Span*>(nullptr);
    };
    std::vector<Finding> findings;
    for (const Literal& literal : source.literals) {
        if (const Span* span = inside(spans, literal.at)) {
            const bool key = !span->plural || source.code.find('"', span->begin) == literal.at;
            if (key && !catalogue.keys.contains(literal.text))
                findings.push_back({literal.line, literal.text, true});
            continue;
        }
        if (kNotShown.contains({name, literal.text}))
            continue;
        // A single word is a key or a name of a file's format; words are a sentence.
        bool lithuanian = HasLithuanianLetter(literal.text);
        const bool words = HasWords(literal.text);
        for (const std::string& word : Words(literal.text))
            lithuanian = lithuanian || (words && catalogue.lithuanianWords.contains(word));
        if (lithuanian || (words && inside(messages, literal.at)))
            findings.push_back({literal.line, literal.text, false});
    }
    return findings;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sources of both front ends and the core; the tests, the benchmarks and the maintainers'
// picture taker are not shown to users.
std::vector<fs::path> Sources()
{
    std::vector<fs::path> files;
    const fs::path root = SODRAVA_SOURCE_DIR;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(item.path(), root);
        const std::string first = relative.begin()->string();
        if (first == "tests" || first == "bench" || first.starts_with("build") ||
            first.starts_with(".") || relative == "tools/window/sodrava-screenshots.cpp")
            continue;
        if (item.path().extension() == ".cpp" || item.path().extension() == ".h")
            files.push_back(item.path());
    }
    return files;
}

TEST(TextsScanTest, EveryShownTextIsLookedUpAndEveryLookupIsInTheCatalogue)
{
    const Catalogue catalogue = ReadCatalogue();
    for (const fs::path& file : Sources()) {
        const std::string name = fs::relative(file, SODRAVA_SOURCE_DIR).string();
        for (const Finding& finding : Scan(Read(file), name, catalogue))
            ADD_FAILURE() << name << ":" << finding.line << ": "
                          << (finding.lookup ? "not in the catalogue: "
                                             : "shown without the catalogue: ")
                          << finding.text;
    }
}

// The kinds of text an earlier, letters-only scan let through, and what it must leave alone.
TEST(TextsScanTest, FindsLithuanianWithoutItsLettersAndEnglishMessages)
{
    const Catalogue catalogue = ReadCatalogue();
    ASSERT_TRUE(catalogue.lithuanianWords.contains("palyginimas"));
    const std::string source = R"(
        std::string a = folder + ": kitas palyginimas nei " + other;
        throw Error("cannot open " + name);
        throw UsageError{"unknown option"};
        err << "sodrava-report: which folder?\n";
        std::cerr << "no such run" << '\n';
        auto b = std::runtime_error("bad shard");
        std::string c = Tr("Trūksta dalies %1/%2");
        std::string d = Tr("Nėra tokio teksto");
        out << "trial,value" << '\n';
        throw Error(Format(TrTool("klaida: "), "x1,x2"));
        const char* e = "Parametrai";  // a key of the settings file
        // throw Error("in a comment");
    )";
    const auto findings = Scan(source, "compare/Example.cpp", catalogue);
    std::vector<std::string> texts;
    for (const Finding& finding : findings)
        texts.push_back((finding.lookup ? "lookup " : "") + finding.text);
    EXPECT_EQ(texts,
              (std::vector<std::string>{": kitas palyginimas nei ", "cannot open ",
                                        "unknown option", "sodrava-report: which folder?\n",
                                        "no such run", "bad shard", "lookup Nėra tokio teksto"}));
}

}  // namespace
}  // namespace sodrava
