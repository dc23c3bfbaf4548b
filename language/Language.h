// Which language the programs speak, chosen once at start before any worker thread runs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sodrava {

// The languages the environment asks for, best first, as gettext reads it: the locale of
// messages (LC_ALL, else LC_MESSAGES, else LANG) and, unless that is C or POSIX, the list in
// LANGUAGE before it. Each is tried whole and then by its language alone ("en_GB" then "en").
// Empty under C or POSIX.
std::vector<std::string> RequestedLanguages(
    const std::function<const char*(const char*)>& variable);

// The first requested language the programs speak: "lt", or one with a catalogue in `folder`;
// English when none has one, "" (the Lithuanian texts, the tools' English) when none is asked.
std::string ResolveLanguage(const std::vector<std::string>& requested,
                            const std::filesystem::path& folder);

// The folder of the catalogues beside the running program, "locale/<language>/LC_MESSAGES".
std::filesystem::path CatalogueFolder();
std::filesystem::path CatalogueFile(const std::filesystem::path& folder, std::string_view language);

// Speaks the language this process's environment asks for.
void UseEnvironmentLanguage();
// Speaks `language` ("" as under C, "lt", "en", ...) with the catalogues of `folder`. Not while
// other threads read texts.
void UseLanguage(std::string_view language, const std::filesystem::path& folder = CatalogueFolder());
// The language in use, as UseLanguage takes it.
const std::string& LanguageInUse();

}  // namespace sodrava
