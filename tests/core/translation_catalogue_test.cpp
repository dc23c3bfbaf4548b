// Every catalogue entry is translated, whole and with the placeholders of its text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/PoFile.h"

namespace sodrava {
namespace {

// Checks each catalogue source entry by entry: keys, flags, number of forms, and the markers a
// translation must share with its key. Placeholders and HasAccelerator reduce a text to those
// markers, so the test compares them and not the wording. The multiset ignores order, which may
// differ between languages, but keeps repeats: "%2 %1 %1" equals "%1 %2 %1" and differs from "%1
// %2".
std::multiset<std::string> Placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 1))
        if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            found.insert(text.substr(at, 2));
    return found;
}

// Accelerators count: "&Failas" translated as "File" would lose the key that opens it.
bool HasAccelerator(const std::string& text)
{
    // Stepping by two passes over a doubled "&&" whole; by one, the second "&" of "&&Failas" would
    // count as an accelerator.
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2)) {
        if (at + 1 < text.size() && text[at + 1] != '&' && text[at + 1] != ' ')
            return true;
    }
    return false;
}

TEST(TranslationCatalogueTest, EveryTextHasAWholeTranslation)
{
    const auto sources = test::CatalogueSources();
    // With no sources the loop would pass without checking anything.
    ASSERT_FALSE(sources.empty());
    for (const auto& file : sources) {
        // Made anew per file, so a key may recur in another catalogue but not within one.
        std::set<std::string> keys;
        for (const test::PoEntry& entry : test::ReadPoFile(file)) {
            const std::string where = file.filename().string() + ":" + std::to_string(entry.line);
            EXPECT_TRUE(keys.insert(entry.key).second) << where << ": twice: " << entry.key;
            EXPECT_FALSE(entry.flags.contains("fuzzy")) << where;
            const std::size_t forms = entry.pluralKey.empty() ? 1 : 2;
            EXPECT_GE(entry.translations.size(), forms) << where;
            for (const std::string& translation : entry.translations) {
                EXPECT_FALSE(translation.empty()) << where << ": untranslated: " << entry.key;
                EXPECT_EQ(Placeholders(translation), Placeholders(entry.key)) << where;
                EXPECT_EQ(HasAccelerator(translation), HasAccelerator(entry.key)) << where;
            }
            if (!entry.pluralKey.empty()) {
                EXPECT_EQ(Placeholders(entry.pluralKey), Placeholders(entry.key)) << where;
            }
        }
    }
}

}  // namespace
}  // namespace sodrava
