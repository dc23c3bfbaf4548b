/*
 * Reads gettext catalogue sources line by line into entries that tests can inspect. ReadPoFile
 * fills one entry at a time: the keyword lines start its strings, bare quoted lines extend the
 * string last started, and the next entry's first line, or the end of the file, stores it. Unquote
 * strips quotes and escapes, and throws with file and line when a keyword line has no quoted
 * string.
 */
#include "PoFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sodrava::test {
namespace {

std::string Unquote(const std::string& text, const std::filesystem::path& file, int line)
{
    const std::size_t open = text.find('"');
    const std::size_t close = text.rfind('"');
    if (open == std::string::npos || close == open)
        throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": no quoted string");
    std::string result;
    for (std::size_t i = open + 1; i < close; ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == close) {
            result += text[i];
            continue;
        }
        const char escaped = text[++i];
        // Any escape other than \n and \t yields the character itself, which covers \" and \\.
        result += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return result;
}

}  // namespace

std::vector<PoEntry> ReadPoFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<PoEntry> entries;
    PoEntry entry;
    std::string* open = nullptr;  // the string continuation lines extend
    bool started = false;
    const auto finish = [&] {
        // Tested only now because a long key starts as an empty msgid and gets its text from the
        // lines below; the header's key is still empty here.
        if (started && !(entry.key.empty() && entry.pluralKey.empty()))
            entries.push_back(entry);
        entry = PoEntry();
        started = false;
        open = nullptr;
    };
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.starts_with("#,")) {
            // Flags stand above their msgid, so the previous entry is stored first; the msgid that
            // follows finds started false and keeps them.
            if (started)
                finish();
            std::istringstream flags(text.substr(2));
            for (std::string flag; std::getline(flags >> std::ws, flag, ',');) {
                flag.erase(flag.find_last_not_of(' ') + 1);
                entry.flags.insert(flag);
            }
        } else if (text.starts_with("msgid_plural")) {
            // Matched ahead of plain "msgid", which is a prefix of this keyword and would begin a
            // new entry.
            entry.pluralKey = Unquote(text, file, line);
            open = &entry.pluralKey;
        } else if (text.starts_with("msgid")) {
            if (started)
                finish();
            started = true;
            entry.line = line;
            entry.key = Unquote(text, file, line);
            open = &entry.key;
        } else if (text.starts_with("msgstr")) {
            // Plural forms are kept in line order; the number in "msgstr[1]" is not read.
            entry.translations.push_back(Unquote(text, file, line));
            open = &entry.translations.back();
        } else if (text.starts_with("\"") && open != nullptr) {
            *open += Unquote(text, file, line);
        }
    }
    // The last entry has no following line to store it.
    finish();
    return entries;
}

std::vector<std::filesystem::path> CatalogueSources()
{
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(SODRAVA_SOURCE_DIR "/language/po")) {
        if (item.path().extension() == ".po")
            files.push_back(item.path());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace sodrava::test
