// The language the environment asks for, the compiled catalogue's lookup and the texts' forms.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "language/Catalogue.h"
#include "language/Language.h"
#include "language/PluralRule.h"
#include "language/SystemErrorText.h"
#include "language/Tr.h"
#include "params/AtomicFile.h"
#include "support/TestSupport.h"

namespace sodrava {
namespace {

using Variables = std::map<std::string, std::string>;

// Answers from a map in place of the process's environment, so no case depends on the machine's
// own settings or changes them. An absent name gives a null pointer, as getenv does, while a name
// mapped to "" gives an empty string; the cases can thus tell an unset variable from an empty one.
std::vector<std::string> Requested(const Variables& variables)
{
    return RequestedLanguages([&](const char* name) -> const char* {
        const auto found = variables.find(name);
        // The pointer leads into the caller's map, which outlives the call.
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

TEST(LanguageTest, TheEnvironmentAsksAsGettextReadsIt)
{
    using List = std::vector<std::string>;
    // LC_ALL goes before LC_MESSAGES and that before LANG, and an empty LC_ALL counts as unset. In
    // the last case LANGUAGE's entries come first, the empty one between the colons is dropped,
    // and LANG's de_DE follows; a name with a country is followed by its bare language, so lt_LT
    // also gives lt.
    const struct {
        Variables variables;
        List expected;
    } cases[] = {
        {{}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "en"}}, {}},  // LANGUAGE counts only with a locale
        {{{"LANG", "lt_LT.UTF-8"}}, {"lt_LT", "lt"}},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "C"}}, {}},
        {{{"LANG", "C"}, {"LC_MESSAGES", "en_GB.UTF-8@euro"}}, {"en_GB", "en"}},
        {{{"LC_ALL", "lt_LT.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, {"lt_LT", "lt"}},
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr::lt_LT"}},
         {"fr", "lt_LT", "lt", "de_DE", "de"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Requested(c.variables), c.expected) << ::testing::PrintToString(c.variables);
}

TEST(LanguageTest, TheFirstLanguageSpokenWinsAndEnglishServesTheRest)
{
    test::TempDir folder;
    // A language's folder without its catalogue does not count.
    std::filesystem::create_directories(CatalogueFile(folder.Path(), "de").parent_path());
    std::filesystem::create_directories(CatalogueFile(folder.Path(), "pl").parent_path());
    // Three bytes that form no catalogue are enough, so the choice rests on the file being there
    // and not on its content.
    test::WriteFile(CatalogueFile(folder.Path(), "pl"), "any");
    // No request gives the empty name, which is not the same as English: under it Tr leaves the
    // Lithuanian texts as they are.
    EXPECT_EQ(ResolveLanguage({}, folder.Path()), "");
    EXPECT_EQ(ResolveLanguage({"de_DE", "de"}, folder.Path()), "en");
    EXPECT_EQ(ResolveLanguage({"fr", "pl_PL", "pl", "lt"}, folder.Path()), "pl");
    // Lithuanian wins here without a file in the folder, because the texts in the code are already
    // Lithuanian; de is passed over and pl comes too late.
    EXPECT_EQ(ResolveLanguage({"de", "lt_LT", "lt", "pl"}, folder.Path()), "lt");
}

TEST(PluralRuleTest, GettextsExpressionsChooseTheForm)
{
    const PluralRule lithuanian = PluralRule::FromHeader(
        "Language: lt\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
        "(n%100<10 || n%100>=20) ? 1 : 2);\n");
    EXPECT_EQ(lithuanian.Count(), 3);
    // 21 ends in 1 and is not 11 modulo 100, so it takes form 0. 22 ends in 2 and its remainder 22
    // is at least 20, so form 1. 12 also ends in 2 but lies between 10 and 19, and 111 leaves 11,
    // so both fall through to form 2.
    const std::map<long long, int> forms = {{0, 2},  {1, 0},  {2, 1},   {9, 1},  {10, 2},
                                            {11, 2}, {12, 2}, {21, 0},  {22, 1}, {111, 2},
                                            {121, 0}};
    for (const auto& [n, form] : forms)
        EXPECT_EQ(lithuanian.Form(n), form) << n;

    // The comparison's truth value is itself the form's index: 0 for one, 1 for every other
    // number, zero included.
    const PluralRule english = PluralRule::FromHeader("Plural-Forms: nplurals=2; plural=n != 1;\n");
    EXPECT_EQ(english.Form(1), 0);
    EXPECT_EQ(english.Form(0), 1);
    EXPECT_EQ(PluralRule::FromHeader("Plural-Forms: nplurals=1; plural=0;\n").Form(5), 0);

    // Division by a constant zero is refused while parsing, just as an unfinished expression or a
    // variable other than n is.
    for (const char* broken : {"n %", "(n == 1", "n ? 1", "n / 0", "m", ""})
        EXPECT_FALSE(PluralRule::Parses(broken)) << broken;
    // A header without a rule that parses keeps English's.
    EXPECT_EQ(PluralRule::FromHeader("Plural-Forms: nplurals=2; plural=n !! 1;\n").Form(3), 1);
}

TEST(CatalogueTest, OnlyAWholeCatalogueIsRead)
{
    const auto english = Catalogue::Load(CatalogueFile(CatalogueFolder(), "en"));
    ASSERT_TRUE(english.has_value()) << "the build puts the catalogue beside each program";
    const std::string bytes = test::ReadFile(CatalogueFile(CatalogueFolder(), "en"));
    EXPECT_TRUE(Catalogue::FromBytes(bytes).has_value());
    // The first three lengths end inside the 28-byte header of a .mo file; the last lacks a single
    // byte, so the reader must also check where the texts end.
    for (const std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{20}, bytes.size() - 1})
        EXPECT_FALSE(Catalogue::FromBytes(bytes.substr(0, length)).has_value()) << length;
    std::string foreign = bytes;
    // The first byte belongs to the magic number that identifies a .mo file, so the length is
    // right but the format is not.
    foreign[0] = 'x';
    EXPECT_FALSE(Catalogue::FromBytes(foreign).has_value());
    EXPECT_FALSE(Catalogue::Load("/no/such/sodrava.mo").has_value());
}

class TrTest : public ::testing::Test {
protected:
    // The chosen language outlives a test, so it is put back to none here. TearDown also runs
    // after a failed assertion, which a reset at the end of a test body would not.
    void TearDown() override { UseLanguage(""); }
};

TEST_F(TrTest, EachLanguageSpeaksItsOwnAndTheToolsEnglishWithoutOne)
{
    const char* key = "klaida: ";
    EXPECT_STREQ(Tr(key), key) << "as under C until a language is chosen";
    EXPECT_STREQ(TrTool(key), "error: ");
    // Tr and TrTool part only in the first row: with no language chosen, Tr returns the Lithuanian
    // key while TrTool already speaks English.
    const struct {
        const char* language;
        const char* text;
        const char* tool;
    } cases[] = {
        {"", key, "error: "},
        {"lt", key, key},
        {"lt_LT", key, key},
        {"en", "error: ", "error: "},
        {"de", "error: ", "error: "},  // no catalogue of its own
    };
    for (const auto& c : cases) {
        UseLanguage(c.language);
        EXPECT_EQ(LanguageInUse(), c.language);
        EXPECT_STREQ(Tr(key), c.text) << c.language;
        EXPECT_STREQ(TrTool(key), c.tool) << c.language;
    }
    const char* unknown = "Šio teksto kataloge nėra";
    // Both sides are char pointers, so this compares addresses: the caller must get back the very
    // pointer it passed, not an equal copy.
    EXPECT_EQ(Tr(unknown), unknown) << "a text the catalogue lacks stays as it is";
}

TEST_F(TrTest, TextsWithANumberTakeEachLanguagesForm)
{
    // TrN picks the form by n, and Format then puts n in place of %1. The last two forms of this
    // text are alike, so it cannot show those two being mixed up.
    const auto stopped = [](long long n) {
        return Format(TrN(n, "Skaičiavimas sustabdytas po %1 bandymo",
                          "Skaičiavimas sustabdytas po %1 bandymų",
                          "Skaičiavimas sustabdytas po %1 bandymų"),
                      n);
    };
    const std::map<long long, std::string> lithuanian = {
        {1, "po 1 bandymo"}, {2, "po 2 bandymų"}, {11, "po 11 bandymų"},
        {21, "po 21 bandymo"}, {111, "po 111 bandymų"}, {0, "po 0 bandymų"}};
    for (const auto& [n, ending] : lithuanian)
        EXPECT_EQ(stopped(n), "Skaičiavimas sustabdytas " + ending);
    // Where the three Lithuanian forms differ.
    const std::map<long long, std::string> nominative = {
        {1, "1 bandymas"}, {5, "5 bandymai"}, {10, "10 bandymų"}, {12, "12 bandymų"},
        {31, "31 bandymas"}, {34, "34 bandymai"}};
    for (const auto& [n, text] : nominative)
        EXPECT_EQ(Format(TrN(n, "%1 bandymas", "%1 bandymai", "%1 bandymų"), n), text);

    UseLanguage("en");
    EXPECT_EQ(stopped(1), "The computation stopped after 1 trial");
    // Lithuanian gives 21 the same form as 1, English does not; the form must follow the language
    // in use.
    EXPECT_EQ(stopped(21), "The computation stopped after 21 trials");
    EXPECT_EQ(stopped(0), "The computation stopped after 0 trials");
}

TEST_F(TrTest, TheSystemsReasonsAreLithuanianUnderLtAndTheCLibrarysOtherwise)
{
    for (const char* language : {"", "en", "de"}) {
        UseLanguage(language);
        for (int error = 1; error < 134; ++error) {
            // Copied at once, since strerror may reuse its buffer when SystemErrorText calls it
            // again.
            const std::string cLibrarys = std::strerror(error);
            EXPECT_EQ(SystemErrorText(error), cLibrarys) << language << " " << error;
        }
    }
    UseLanguage("lt");
    std::set<std::string> texts;
    for (const int error : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, ELOOP, ENOTDIR, EISDIR,
                            EEXIST, ENOTEMPTY, ENAMETOOLONG, EXDEV, EIO, ENOEXEC, ETXTBSY}) {
        const std::string text = SystemErrorText(error);
        EXPECT_NE(text, std::strerror(error)) << error;
        // Inserting fails for a text already in the set, so two reasons translated alike are
        // caught.
        EXPECT_TRUE(texts.insert(text).second) << "one text for two reasons: " << text;
    }
    EXPECT_EQ(SystemErrorText(EDOM), std::strerror(EDOM)) << "a reason without a translation";
    EXPECT_STREQ(WriteError("/no/such/folder/f.csv", ENOENT).what(),
                 "Nepavyko įrašyti į /no/such/folder/f.csv: Nėra tokio failo ar aplanko");
}

TEST(FormatTest, ValuesGoWhereTheirNumberStands)
{
    EXPECT_EQ(Format("Trūksta dalies %1/%2", 2, 4), "Trūksta dalies 2/4");
    EXPECT_EQ(Format("%2 of %1", std::string("a"), "b"), "b of a");
    // A percent sign without a digit after it is plain text, and %3 stays because only one value
    // is given.
    EXPECT_EQ(Format("100% %1 %3", "x"), "100% x %3") << "a number without a value stays";
    // One value may fill several places, and its minus sign is kept.
    EXPECT_EQ(Format("%1%1", -7LL), "-7-7");
}

}  // namespace
}  // namespace sodrava
