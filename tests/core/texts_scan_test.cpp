// Every text the programs show goes through the catalogue, and every text looked up is in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/PoFile.h"

namespace sodrava {
namespace {

namespace fs = std::filesystem;

struct Literal {
    std::size_t at = 0;  // of its opening quote
    std::size_t end = 0;
    std::string text;    // adjacent literals joined
    int line = 0;
};

// The source without comments, same length and lines, and its string literals.
std::vector<Literal> Literals(const std::string& source)
{
    std::vector<Literal> found;
    int line = 1;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n')
            ++line;
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i) - 1;
        } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            const std::size_t close = source.find("*/", i + 2);
            for (std::size_t k = i; k < close; ++k)
                line += source[k] == '\n' ? 1 : 0;
            i = close + 1;
        } else if (c == '\'') {
            i += source[i + 1] == '\\' ? 3 : 2;
        } else if (c == '"') {
            Literal literal{i, 0, {}, line};
            std::size_t k = i + 1;
            for (;;) {
                // Escapes as the catalogue reads them.
                while (source[k] != '"') {
                    if (source[k] == '\\') {
                        const char escaped = source[++k];
                        literal.text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                        ++k;
                    } else {
                        literal.text += source[k++];
                    }
                }
                // An adjacent literal continues this one.
                std::size_t next = k + 1;
                while (next < source.size() && std::isspace(static_cast<unsigned char>(source[next])))
                    ++next;
                if (next < source.size() && source[next] == '"') {
                    for (std::size_t m = k; m < next; ++m)
                        line += source[m] == '\n' ? 1 : 0;
                    k = next + 1;
                    continue;
                }
                break;
            }
            literal.end = k;
            found.push_back(literal);
            i = k;
        }
    }
    return found;
}

struct Span {
    std::size_t begin = 0, end = 0;
    bool plural = false;  // its first literal is the key, the others the forms
};

// The spans of the calls that translate their literal arguments.
std::vector<Span> TranslatedSpans(const std::string& source)
{
    static const std::regex call(R"(\b(Tr|TrTool|TrN|TrToolN|TrKey|QTr|QTrN)\()");
    std::vector<Span> spans;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
         it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length());
        int depth = 1;
        std::size_t k = open;
        bool quoted = false;
        for (; k < source.size() && depth > 0; ++k) {
            if (source[k] == '\\' && quoted)
                ++k;
            else if (source[k] == '"')
                quoted = !quoted;
            else if (!quoted && source[k] == '(')
                ++depth;
            else if (!quoted && source[k] == ')')
                --depth;
        }
        spans.push_back({open, k, it->str(1).back() == 'N'});
    }
    return spans;
}

bool HasLithuanianLetter(const std::string& text)
{
    for (const char* letter : {"ą", "č", "ę", "ė", "į", "š", "ų", "ū", "ž", "Ą", "Č", "Ę", "Ė",
                               "Į", "Š", "Ų", "Ū", "Ž"})
        if (text.find(letter) != std::string::npos)
            return true;
    return false;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sources of both front ends and the core; the tests and benchmarks are not shown to users.
std::vector<fs::path> Sources()
{
    std::vector<fs::path> files;
    const fs::path root = SODRAVA_SOURCE_DIR;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const fs::path relative = fs::relative(item.path(), root);
        const std::string first = relative.begin()->string();
        if (first == "tests" || first == "bench" || first.starts_with("build") || first.starts_with("."))
            continue;
        if (item.path().extension() == ".cpp" || item.path().extension() == ".h")
            files.push_back(item.path());
    }
    return files;
}

// Lithuanian texts that are not shown as the interface's: data that names things, or the
// reason a plugin passes back to the catalogue's lookup.
const std::set<std::pair<std::string, std::string>> kNotShown = {
    {"methods/pagmo/PagmoEvolve.cpp", "nežinomas algoritmas"},
    {"language/window/DesktopLanguage.cpp", "Lietuvių"},
};

// Files whose texts are a file's contents, the same bytes in every language.
const std::set<std::string> kFileContents = {"compare/Report.cpp"};

TEST(TextsScanTest, EveryLithuanianTextIsLookedUpAndEveryLookupIsInTheCatalogue)
{
    std::set<std::string> keys;
    for (const test::PoEntry& entry : test::ReadPoFile(SODRAVA_SOURCE_DIR "/language/po/en.po"))
        keys.insert(entry.key);
    int lookups = 0;
    for (const fs::path& file : Sources()) {
        const std::string source = Read(file);
        const std::string name = fs::relative(file, SODRAVA_SOURCE_DIR).string();
        const auto spans = TranslatedSpans(source);
        for (const Literal& literal : Literals(source)) {
            const std::string where = name + ":" + std::to_string(literal.line) + ": ";
            bool translated = false;
            bool key = false;
            for (const Span& span : spans)
                if (literal.at >= span.begin && literal.at < span.end) {
                    translated = true;
                    key = key || !span.plural || source.find('"', span.begin) == literal.at;
                }
            if (translated && key) {
                ++lookups;
                EXPECT_TRUE(keys.contains(literal.text)) << where << "not in the catalogue: " << literal.text;
            } else if (!translated && HasLithuanianLetter(literal.text) && !kFileContents.contains(name)) {
                EXPECT_TRUE(kNotShown.contains({name, literal.text}))
                    << where << "shown without the catalogue: " << literal.text;
            }
        }
    }
    EXPECT_GT(lookups, 100) << "the scan finds the lookups";
}

}  // namespace
}  // namespace sodrava
