#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace sodrava::test {

// One entry of a gettext catalogue's source, its strings unescaped.
struct PoEntry {
    int line = 0;
    std::set<std::string> flags;  // "fuzzy", "qt-format", ...
    std::string key;
    std::string pluralKey;  // empty for a text without a number
    std::vector<std::string> translations;
};

// The entries of a .po file, its header (the empty key) left out.
std::vector<PoEntry> ReadPoFile(const std::filesystem::path& file);

// Every language's catalogue source in the repository.
std::vector<std::filesystem::path> CatalogueSources();

}  // namespace sodrava::test
