/*
 * Chooses the language from environment variables and holds the catalogues that go with it.
 * RequestedLanguages lists the candidates, ResolveLanguage takes the first one available, and
 * UseLanguage builds a new state and puts it in place of the old one. That state is a single
 * process-wide object without a lock, so it may be replaced only while no other thread reads it.
 */
#include "language/Language.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "language/Catalogue.h"
#include "language/LanguageState.h"

namespace sodrava {
namespace {

// The prefix test covers names such as "C.UTF-8".
bool NamesNoLanguage(std::string_view locale)
{
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// "en_GB.UTF-8@euro" is tried as "en_GB" and then "en".
void AddVariants(std::string_view name, std::vector<std::string>& languages)
{
    // Codeset and modifier are cut first, so the underscore is searched in the bare name. An empty
    // item adds nothing.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty())
        return;
    languages.emplace_back(name);
    const std::size_t territory = name.find('_');
    if (territory != std::string_view::npos)
        languages.emplace_back(name.substr(0, territory));
}

// Treats a variable set to an empty string like one that is not set.
const char* Nonempty(const std::function<const char*(const char*)>& variable, const char* name)
{
    const char* value = variable(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::unique_ptr<const LanguageState> NewState(std::string_view language,
                                              const std::filesystem::path& folder)
{
    // The empty language gives only toolTexts, and names starting with "lt" leave both lists
    // empty. Others get their own catalogue, then English: "de" gives de, en. A catalogue that
    // does not load is left out.
    auto state = std::make_unique<LanguageState>();
    state->language = std::string(language);
    // English is the last resort of every other language and the tools' language under C.
    std::shared_ptr<const Catalogue> english;
    if (auto loaded = Catalogue::Load(CatalogueFile(folder, "en")))
        english = std::make_shared<const Catalogue>(std::move(*loaded));
    if (language.empty()) {
        if (english)
            state->toolTexts.push_back(english);
    } else if (!language.starts_with("lt")) {
        // English is added below anyway; loading it here too would list it twice.
        if (language != "en") {
            if (auto own = Catalogue::Load(CatalogueFile(folder, language)))
                state->texts.push_back(std::make_shared<const Catalogue>(std::move(*own)));
        }
        if (english)
            state->texts.push_back(english);
        state->toolTexts = state->texts;
    }
    return state;
}

// Until a program chooses, as under C: the core's tests and callers see the Lithuanian texts.
std::unique_ptr<const LanguageState>& State()
{
    // A static local is built on first call, so a static initialiser elsewhere that asks for a
    // text early still finds a state.
    static std::unique_ptr<const LanguageState> state = NewState("", CatalogueFolder());
    return state;
}

// Read before main: the first text may be wanted where no file can be opened (descriptors used
// up, the folder gone).
[[maybe_unused]] const bool kReadAtStart = State() != nullptr;

}  // namespace

std::vector<std::string> RequestedLanguages(const std::function<const char*(const char*)>& variable)
{
    // The first nonempty variable decides, even if a later one names another language.
    const char* locale = Nonempty(variable, "LC_ALL");
    if (locale == nullptr)
        locale = Nonempty(variable, "LC_MESSAGES");
    if (locale == nullptr)
        locale = Nonempty(variable, "LANG");
    std::vector<std::string> languages;
    // LANGUAGE is looked at only past this point, so it has no effect when the locale is C or
    // missing.
    if (locale == nullptr || NamesNoLanguage(locale))
        return languages;
    if (const char* list = Nonempty(variable, "LANGUAGE")) {
        std::string_view rest(list);
        // "lt:en_GB" yields lt, en_GB, en. Each pass drops one item and its colon, and the loop
        // ends when nothing is left.
        while (!rest.empty()) {
            const std::size_t end = rest.find(':');
            AddVariants(rest.substr(0, end), languages);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    // The locale comes after the list, as the last choice; repeats are harmless because the first
    // match wins.
    AddVariants(locale, languages);
    return languages;
}

std::string ResolveLanguage(const std::vector<std::string>& requested,
                            const std::filesystem::path& folder)
{
    if (requested.empty())
        return "";
    for (const std::string& language : requested) {
        std::error_code error;
        // "lt" needs no catalogue. The error argument makes an unreadable path count as absent
        // instead of throwing.
        if (language == "lt" || std::filesystem::is_regular_file(CatalogueFile(folder, language), error))
            return language;
    }
    return "en";
}

std::filesystem::path CatalogueFolder()
{
    std::error_code error;
    // If the link cannot be read, the result is the relative path "locale", resolved against the
    // working directory.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : executable.parent_path()) / "locale";
}

std::filesystem::path CatalogueFile(const std::filesystem::path& folder, std::string_view language)
{
    return folder / language / "LC_MESSAGES" / "sodrava.mo";
}

void UseEnvironmentLanguage()
{
    const std::filesystem::path folder = CatalogueFolder();
    UseLanguage(ResolveLanguage(RequestedLanguages(std::getenv), folder), folder);
}

void UseLanguage(std::string_view language, const std::filesystem::path& folder)
{
    // The old state is destroyed here, so references from LanguageInUse or CurrentLanguageState
    // and texts owned only by it end with this call. The new state is complete before the old one
    // goes.
    State() = NewState(language, folder);
}

const std::string& LanguageInUse() { return State()->language; }

const LanguageState& CurrentLanguageState() { return *State(); }

}  // namespace sodrava
