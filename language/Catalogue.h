// One language's compiled catalogue (a gettext .mo file), read whole at start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "language/PluralRule.h"

namespace sodrava {

class Catalogue {
public:
    // Nothing when the file is missing or is not a catalogue: the texts stay untranslated.
    static std::optional<Catalogue> Load(const std::filesystem::path& file);
    static std::optional<Catalogue> FromBytes(std::string_view bytes);

    // The translation of `key`, or null.
    const char* Find(std::string_view key) const;
    // The translation's form for n of the entry keyed by its first source form, or null.
    const char* FindPlural(std::string_view key, long long n) const;

    // Every entry: its key and its forms (one for a text without a number).
    const std::unordered_map<std::string, std::vector<std::string>>& Entries() const
    {
        return entries_;
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    PluralRule plural_;
};

}  // namespace sodrava
