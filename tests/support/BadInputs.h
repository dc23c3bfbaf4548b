/*
 * Pairs each input with the outcome it must have, and supplies the helpers that lay an input out
 * on disk and complete its expected texts. PlaceSettings and PlaceSequenceFile turn a row of
 * BadInputs() into what stands at the two paths before a run, and the remaining fields say which
 * error, warning and number of trials must follow. Expected messages carry a placeholder for the
 * settings file, since its path is known only once a test has chosen a folder; WithConfig must put
 * the path in before the texts are compared.
 */
#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Progress.h"
#include "params/ConfigFile.h"
#include "support/BatchSupport.h"
#include "support/TestSupport.h"

namespace sodrava::test {

// What stands where the run looks for "bkonfig.ini".
enum class ConfigKind { File, None, Folder };

// What stands where the run looks for "nrfile.txt".
enum class SequenceKind { Shipped, Contents, Missing, Folder, UnderAFile, Unreadable };

// One input a user can hand the program and what the program must make of it, the same through
// the batch tool and through the desktop program.
struct BadInput {
    // Each name is unique and made of letters and digits only, which is what gtest asks of the
    // name of a parameterised test.
    const char* name;
    // The limits in the refusals depend on it: N = 22 is too many for LPmin, which takes 3 to 21,
    // while Mig1 takes up to 9999.
    Method method;
    ConfigKind config = ConfigKind::File;
    // Written only when config is File; with None or Folder it is ignored. An empty string with
    // File means an empty file, which is a different case from no file.
    std::string settings;  // the whole "bkonfig.ini"
    SequenceKind sequence = SequenceKind::Shipped;
    // Used only when sequence is Contents, and then it is the whole file.
    std::string sequenceContents;
    // The decimal separator the run works with. The two are not treated alike in the bounds: under
    // ',' the row with XZ2=0.5 runs to its end with 21 trials, while under '.' the row with
    // XZ1=0,5 is an error. In the sequence file a comma is refused even under ',', as the row with
    // 1,5 shows.
    char separator = '.';
    // The text of the error box, or nothing when the run ends normally.
    std::optional<std::string> error;
    // Whether the window got the method's caption (the batch tool: wrote its CSV header).
    bool began = true;
    // Trials recorded at the end; -1 leaves them unchecked.
    int trials = -1;
    // The warning of a malformed whole number that gives its default.
    std::optional<std::string> warning = std::nullopt;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadInput. Without it a failing row would be printed as raw bytes instead of by its name.
inline void PrintTo(const BadInput& input, std::ostream* out) { *out << input.name; }

// Several keys are given in one text with line breaks between them: "IT=4\nN=three" becomes the
// section line followed by two key lines. A NUL byte survives if the caller passes a std::string
// built with its length. The row with FX does so: 9 characters of F=formula, a line break, 3 of
// FX= and 8 of value make its 21, and without that number the text would end at the NUL, the third
// byte of the value.
inline std::string Settings(const std::string& keys) { return "[Parametrai]\n" + keys + "\n"; }

// The file a message names stands as kConfigPlace in the table.
inline constexpr std::string_view kConfigPlace = "{config}";

// InConfig("R", "'1.5' is not a whole number") gives "R in {config}: '1.5' is not a whole number".
// In the row with the overlong FP the message counts the whole value: "true " is 5 bytes and the
// filler 1048576, together the 1048581 it names.
inline std::string InConfig(const std::string& key, const std::string& text)
{
    return key + " in " + std::string(kConfigPlace) + ": " + text;
}

// The text is the value as the reader sees it, which need not be what the row wrote to the file:
// "XV3=   " is reported as '' because the blanks are gone, and a bound of 3000 digits is reported
// with its first 2047.
inline std::string NotAReal(const std::string& key, const std::string& text)
{
    return InConfig(key, "'" + text + "' is not a valid floating point value");
}

// The value is the default of the key: 20 for IT, 5 for LT and 3 for N in this table. The text is
// quoted as written, so an empty IT reads "IT in {config} is '', not a whole number; 20 is used".
// The warning matters most for IT=4294967316, which is 2^32 + 20: cut to 32 bits it would be 20 as
// well, so the number of trials alone could not show that the value was rejected.
inline std::string DefaultUsed(const std::string& key, const std::string& text, int value)
{
    return key + " in " + std::string(kConfigPlace) + " is '" + text + "', not a whole number; " +
           std::to_string(value) + " is used";
}

// A text of the table with the settings file of the run in it.
inline std::string WithConfig(std::string text, const std::filesystem::path& config)
{
    // Replaces the first placeholder only, which is enough because the helpers above put one into
    // a text. A message that names no file, such as "File not found", has none and comes back
    // unchanged.
    if (const auto at = text.find(kConfigPlace); at != std::string::npos)
        text.replace(at, kConfigPlace.size(), config.string());
    // The text was taken by value, so the row in the shared table keeps its placeholder and can be
    // used again with another folder.
    return text;
}

// Every error and refusal of the system, and the malformed inputs that fall back to a default.
inline const std::vector<BadInput>& BadInputs()
{
    using M = Method;
    // Longer than what the reader keeps of a value. The row that uses it expects the first 2047
    // digits in the message, and those alone are a number of about 1.1e2046, far beyond the
    // largest double of about 1.8e308, so the conversion still fails after the cut.
    const std::string ones(3000, '1');
    // 400 valid numbers, so that the "abc" appended to them is the 401st entry and the only one
    // that can fail. A loader that stopped after 400 would miss it, and the row would not get its
    // error. The blank after the last 1 keeps "abc" a separate entry.
    const std::string shipped400 = [] {
        std::string text;
        for (int i = 0; i < 400; ++i)
            text += "1 ";
        return text;
    }();
    // Rows are filled by position, in the order of the fields of BadInput, and fields left off at
    // the end keep their defaults: a row that stops after its error has began true, trials
    // unchecked and no warning. A new field therefore belongs at the end of the struct. The
    // expected trials depend on the method: a budget IT of 20 gives 21 with Mig1 but 20 with
    // LPmin, and IT=4 gives 5 with Mig1. Where began is false the method was refused or never
    // reached, so no number of trials is given.
    static const std::vector<BadInput> inputs = {
        // "nrfile.txt", each way the loader fails; the method has begun, no trial is made.
        {"SequenceFileMissing", M::Mig1, ConfigKind::None, "", SequenceKind::Missing, "", '.',
         "File not found", true, 0},
        {"SequenceFileUnderAFile", M::Lpmin, ConfigKind::None, "", SequenceKind::UnderAFile, "",
         '.', "File not found", true, 0},
        {"SequenceFileIsAFolder", M::Bayes, ConfigKind::None, "", SequenceKind::Folder, "", '.',
         "File access denied", true, 0},
        {"SequenceFileUnreadable", M::Mig1, ConfigKind::None, "", SequenceKind::Unreadable, "",
         '.', "Disk read error", true, 0},
        {"SequenceSeedNotANumber", M::Mig1, ConfigKind::None, "", SequenceKind::Contents,
         shipped400 + "abc", '.', "Invalid numeric input", true, 0},
        {"SequenceNumberBeyondDouble", M::Lpmin, ConfigKind::None, "", SequenceKind::Contents,
         "1e400", '.', "Invalid numeric input", true, 0},
        {"SequenceNumberWithTwoPeriods", M::Bayes, ConfigKind::None, "", SequenceKind::Contents,
         "1.2.3", '.', "Invalid numeric input", true, 0},
        {"SequenceNumberWithAComma", M::Mig1, ConfigKind::None, "", SequenceKind::Contents,
         "1,5", ',', "Invalid numeric input", true, 0},

        // Real keys: the conversion fails at its key, before any method.
        {"LowerBoundNotANumber", M::Mig1, ConfigKind::File, Settings("XZ1=abc"),
         SequenceKind::Shipped, "", '.', NotAReal("XZ1", "abc"), false},
        {"UpperBoundEmpty", M::Lpmin, ConfigKind::File, Settings("XV2="), SequenceKind::Shipped,
         "", '.', NotAReal("XV2", ""), false},
        {"UpperBoundOnlyBlanks", M::Bayes, ConfigKind::File, Settings("XV3=   "),
         SequenceKind::Shipped, "", '.', NotAReal("XV3", ""), false},
        // A file written under a period locale is read under a comma one.
        {"PeriodUnderACommaSeparator", M::Mig1, ConfigKind::File, Settings("XZ2=0.5"),
         SequenceKind::Shipped, "", ',', std::nullopt, true, 21},
        {"CommaUnderAPeriodSeparator", M::Exkor, ConfigKind::File, Settings("XZ1=0,5"),
         SequenceKind::Shipped, "", '.', NotAReal("XZ1", "0,5"), false},
        {"BoundBeyondDouble", M::Bayes, ConfigKind::File, Settings("XV1=1e400"),
         SequenceKind::Shipped, "", '.', NotAReal("XV1", "1e400"), false},
        {"BoundInHexadecimal", M::Lpmin, ConfigKind::File, Settings("XZ3=0x10"),
         SequenceKind::Shipped, "", '.', NotAReal("XZ3", "0x10"), false},
        {"BoundWithAThousandsSeparator", M::Mig1, ConfigKind::File, Settings("XV1=1 000"),
         SequenceKind::Shipped, "", '.', NotAReal("XV1", "1 000"), false},
        {"BoundLongerThanTheBuffer", M::Mig1, ConfigKind::File, Settings("XZ1=" + ones),
         SequenceKind::Shipped, "", '.', NotAReal("XZ1", ones.substr(0, 2047)), false},
        {"InitialValueNotANumber", M::Exkor, ConfigKind::File, Settings("XP2=x"),
         SequenceKind::Shipped, "", '.', NotAReal("XP2", "x"), true, 0},

        // Integer keys: a malformed value is the reader's default, with a warning.
        {"BudgetNotAnInteger", M::Mig1, ConfigKind::File, Settings("IT=abc"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 21, DefaultUsed("IT", "abc", 20)},
        {"BudgetEmpty", M::Mig1, ConfigKind::File, Settings("IT="), SequenceKind::Shipped, "",
         '.', std::nullopt, true, 21, DefaultUsed("IT", "", 20)},
        {"BudgetBeyond32Bits", M::Lpmin, ConfigKind::File, Settings("IT=4294967316"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 20,
         DefaultUsed("IT", "4294967316", 20)},
        {"BudgetJustBeyond32Bits", M::Mig1, ConfigKind::File, Settings("IT=2147483648"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 21,
         DefaultUsed("IT", "2147483648", 20)},
        {"BudgetAReal", M::Lpmin, ConfigKind::File, Settings("IT=7.5"), SequenceKind::Shipped,
         "", '.', std::nullopt, true, 20, DefaultUsed("IT", "7.5", 20)},
        {"BudgetInExponentForm", M::Mig1, ConfigKind::File, Settings("IT=1e3"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 21, DefaultUsed("IT", "1e3", 20)},
        {"BudgetWithATrailingLetter", M::Mig1, ConfigKind::File, Settings("IT=7x"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 21, DefaultUsed("IT", "7x", 20)},
        {"VariablesNotAnInteger", M::Mig1, ConfigKind::File, Settings("IT=4\nN=three"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 5, DefaultUsed("N", "three", 3)},
        {"InitialIterationsNotAnInteger", M::Bayes, ConfigKind::File,
         Settings("IT=2\nLT=five"), SequenceKind::Shipped, "", '.', std::nullopt, true, 5,
         DefaultUsed("LT", "five", 5)},
        // Exkor reads them again at its start; the warning is given once.
        {"ExkorBudgetNotAnInteger", M::Exkor, ConfigKind::File, Settings("IT=abc"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, -1, DefaultUsed("IT", "abc", 20)},

        // The keys this system added: refused when present but not what they must be.
        {"RunNumberAReal", M::Mig1, ConfigKind::File, Settings("R=1.5"), SequenceKind::Shipped,
         "", '.', InConfig("R", "'1.5' is not a whole number"), false},
        {"RunNumberNotANumber", M::Lpmin, ConfigKind::File, Settings("R=abc"),
         SequenceKind::Shipped, "", '.', InConfig("R", "'abc' is not a whole number"), false},
        {"RunNumberInExponentForm", M::Bayes, ConfigKind::File, Settings("R=1e30"),
         SequenceKind::Shipped, "", '.', InConfig("R", "'1e30' is not a whole number"), false},
        {"RunNumberBeyond32Bits", M::Exkor, ConfigKind::File, Settings("R=99999999999"),
         SequenceKind::Shipped, "", '.', InConfig("R", "'99999999999' is not a whole number"),
         false},
        {"TimeLimitNotANumber", M::Mig1, ConfigKind::File, Settings("F=program\nFP=true\nFT=nan"),
         SequenceKind::Shipped, "", '.', NotAReal("FT", "nan"), false},
        {"FormulaWithANulByte", M::Mig1, ConfigKind::File,
         Settings(std::string("F=formula\nFX=x1\0+1000", 21)), SequenceKind::Shipped, "", '.',
         InConfig("FX", "reikšmėje yra nulinis baitas (3-as iš 8 baitų)"), false},
        {"ProgramLongerThanAllowed", M::Mig1, ConfigKind::File,
         Settings("F=program\nFP=true " + std::string(kMaxWholeValue, 'a')),
         SequenceKind::Shipped, "", '.',
         InConfig("FP", "reikšmė ilgesnė nei leidžiama (1048581 baitų, daugiausia 1048576)"),
         false},

        // Settings files that are no settings file: every reader takes its defaults.
        {"NoSettingsFile", M::Mig1, ConfigKind::None, "", SequenceKind::Shipped, "", '.',
         std::nullopt, true, 21},
        {"SettingsFileIsAFolder", M::Lpmin, ConfigKind::Folder, "", SequenceKind::Shipped, "",
         '.', std::nullopt, true, 20},
        {"SettingsFileEmpty", M::Mig1, ConfigKind::File, "", SequenceKind::Shipped, "", '.',
         std::nullopt, true, 21},
        {"SettingsFileOfBinaryJunk", M::Mig1, ConfigKind::File,
         std::string("\x00\xff\xfe[\x01=\x02\n\x1a", 9), SequenceKind::Shipped, "", '.',
         std::nullopt, true, 21},

        // Settings each method refuses before its window changes.
        {"Mig1TooFewVariables", M::Mig1, ConfigKind::File, Settings("N=2"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 2: metodui Mig1 leidžiama ne mažiau kaip 3.", false},
        {"Mig1NegativeBudget", M::Mig1, ConfigKind::File, Settings("IT=-1"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičius IT = -1: metodui Mig1 leidžiama nuo 0 iki 14999.", false},
        {"Mig1BudgetBeyondTheStore", M::Mig1, ConfigKind::File, Settings("IT=15000"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičius IT = 15000: metodui Mig1 leidžiama nuo 0 iki 14999.",
         false},
        {"Mig1MoreVariablesThanTheDialogAllows", M::Mig1, ConfigKind::File, Settings("N=10000"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 10000: metodui Mig1 leidžiama nuo 3 iki 9999.",
         false},
        {"LpminBudgetBelowItsExploration", M::Lpmin, ConfigKind::File, Settings("IT=2"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičius IT = 2: metodui LPmin leidžiama nuo 3 iki 15000.", false},
        {"LpminBudgetBeyondTheStore", M::Lpmin, ConfigKind::File, Settings("IT=15001"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičius IT = 15001: metodui LPmin leidžiama nuo 3 iki 15000.",
         false},
        {"LpminTooFewVariables", M::Lpmin, ConfigKind::File, Settings("N=0"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 0: metodui LPmin leidžiama nuo 3 iki 21.", false},
        {"LpminMoreVariablesThanTheTable", M::Lpmin, ConfigKind::File, Settings("N=22"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 22: metodui LPmin leidžiama nuo 3 iki 21.", false},
        {"BayesTooFewVariables", M::Bayes, ConfigKind::File, Settings("N=-5"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = -5: metodui Bayes leidžiama ne mažiau kaip 3.",
         false},
        {"BayesNegativeBudget", M::Bayes, ConfigKind::File, Settings("IT=-1"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičius IT = -1: metodui Bayes leidžiama ne mažiau kaip 0.",
         false},
        {"BayesNegativeInitialIterations", M::Bayes, ConfigKind::File, Settings("LT=-1"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas pradinių iteracijų skaičius LT = -1: metodui Bayes leidžiama ne mažiau kaip "
         "0.",
         false},
        {"BayesWithoutATrial", M::Bayes, ConfigKind::File, Settings("IT=0\nLT=0"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičių derinys IT = 0, LT = 0: metodui Bayes bent vienas iš jų "
         "turi būti didesnis už 0.",
         false},
        {"BayesBudgetsBeyondTheStore", M::Bayes, ConfigKind::File, Settings("IT=14996\nLT=5"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičių derinys IT = 14996, LT = 5: metodui Bayes leidžiama IT + "
         "LT ne daugiau kaip 15000.",
         false},
        {"BayesBudgetsOverflowingTogether", M::Bayes, ConfigKind::File,
         Settings("IT=2147483647\nLT=2147483647"), SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičių derinys IT = 2147483647, LT = 2147483647: metodui Bayes "
         "leidžiama IT + LT ne daugiau kaip 15000.",
         false},
        {"BayesMoreVariablesThanTheTable", M::Bayes, ConfigKind::File, Settings("N=22"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 22: metodui Bayes su LT > 0 leidžiama nuo 3 iki 21.",
         false},
        {"BayesMoreVariablesThanTheDialogAllows", M::Bayes, ConfigKind::File,
         Settings("LT=0\nN=10000"), SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 10000: metodui Bayes leidžiama nuo 3 iki 9999.",
         false},
        {"ExkorTooFewVariables", M::Exkor, ConfigKind::File, Settings("N=2"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 2: metodui Exkor leidžiama ne mažiau kaip 3.", false},
        {"ExkorNoBudget", M::Exkor, ConfigKind::File, Settings("IT=0"), SequenceKind::Shipped,
         "", '.',
         "Netinkamas iteracijų skaičius IT = 0: metodui Exkor leidžiama ne mažiau kaip 2.", false},
        // Its value plot's scale IT - 1 would be 0: a division by zero after LT + 2 trials.
        {"ExkorOneIteration", M::Exkor, ConfigKind::File, Settings("IT=1"), SequenceKind::Shipped,
         "", '.',
         "Netinkamas iteracijų skaičius IT = 1: metodui Exkor leidžiama ne mažiau kaip 2.", false},
        {"ExkorGridOfOnePoint", M::Exkor, ConfigKind::File, Settings("LT=1"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas pradinių iteracijų skaičius LT = 1: metodui Exkor leidžiama nuo 2 iki 100.",
         false},
        {"ExkorGridBeyondItsArrays", M::Exkor, ConfigKind::File, Settings("LT=101"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas pradinių iteracijų skaičius LT = 101: metodui Exkor leidžiama nuo 2 iki "
         "100.",
         false},
        {"ExkorBudgetsBeyondTheStore", M::Exkor, ConfigKind::File, Settings("IT=14990\nLT=11"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas iteracijų skaičių derinys IT = 14990, LT = 11: metodui Exkor leidžiama IT + "
         "LT ne daugiau kaip 15000.",
         false},
        {"ExkorMoreVariablesThanTheDialogAllows", M::Exkor, ConfigKind::File,
         Settings("N=10000"), SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 10000: metodui Exkor leidžiama nuo 3 iki 9999.",
         false},
        // Refused at once, without reading (or making room for) billions of bounds first.
        {"HugeVariableCount", M::Mig1, ConfigKind::File, Settings("N=2147483647"),
         SequenceKind::Shipped, "", '.',
         "Netinkamas kintamųjų skaičius N = 2147483647: metodui Mig1 leidžiama nuo 3 iki 9999.",
         false},

        // The divisions by zero that the plots define end the run inside the method.
        {"BayesZeroScale", M::Bayes, ConfigKind::File, Settings("IT=0\nLT=3"),
         SequenceKind::Shipped, "", '.', "Floating point division by zero"},
        {"Mig1ZeroSpanInThePointMarker", M::Mig1, ConfigKind::File, Settings("XZ1=1\nXV1=1"),
         SequenceKind::Shipped, "", '.', "Floating point division by zero"},
        {"LpminZeroSpanInThePointMarker", M::Lpmin, ConfigKind::File,
         Settings("XZ1=0,25\nXV1=0,25"), SequenceKind::Shipped, "", ',',
         "Floating point division by zero"},
        // The projection redraw never divides by a span below 1e-6.
        {"BayesZeroSpanOnlyRedrawn", M::Bayes, ConfigKind::File, Settings("XZ1=1\nXV1=1"),
         SequenceKind::Shipped, "", '.', std::nullopt, true, 20},
    };
    // The table is static, built on the first call and kept until the program ends, so references
    // to its rows stay valid. The two helper strings above are built again on each call, but only
    // the first call uses them.
    return inputs;
}

// Lays out the input's "bkonfig.ini" at file; the file's bytes afterwards, to compare with.
inline std::optional<std::string> PlaceSettings(const BadInput& input,
                                                const std::filesystem::path& file)
{
    // Done for each kind, so the folder exists even when no settings file is put into it. Folders
    // that are already there are no error.
    std::filesystem::create_directories(file.parent_path());
    switch (input.config) {
    case ConfigKind::File:
        WriteFile(file, input.settings);
        // Returns the text that was written, not what is on disk, so that a caller can read the
        // file after the run and see whether the run changed it.
        return input.settings;
    case ConfigKind::Folder:
        // A folder takes the name of the file, so the path exists but cannot be read as a settings
        // file. Only the last part of the path is created here, which is why the parents had to be
        // made first.
        std::filesystem::create_directory(file);
        break;
    // Nothing is removed either: a file left at this path by an earlier run would be read, so the
    // caller has to supply a fresh folder.
    case ConfigKind::None:
        break;
    }
    // No value means there is no file to compare. It differs from the empty string returned for an
    // empty settings file, which must still be there and empty afterwards.
    return std::nullopt;
}

// Lays out the input's "nrfile.txt" in a folder; the path the run is to load.
inline std::filesystem::path PlaceSequenceFile(const BadInput& input,
                                               const std::filesystem::path& folder)
{
    switch (input.sequence) {
    case SequenceKind::Shipped:
        // The shared file is used where it lies, not copied, so a run must only read it. The
        // folder is not touched.
        return GoldenFile("nrfile.txt");
    case SequenceKind::Contents:
        // The folder has to exist already, since unlike PlaceSettings this function does not
        // create it.
        WriteFile(folder / "nrfile.txt", input.sequenceContents);
        return folder / "nrfile.txt";
    case SequenceKind::Missing:
        // The same path as for Contents, but nothing is created there, so opening it fails. This
        // holds only if the folder has no such file yet.
        return folder / "nrfile.txt";
    case SequenceKind::Folder:
        // The name exists but is a folder, for which the table expects "File access denied" rather
        // than "File not found".
        std::filesystem::create_directory(folder / "nrfile.txt");
        return folder / "nrfile.txt";
    case SequenceKind::UnderAFile:
        // A plain file stands where the path needs a folder. The system reports this differently
        // from a missing file, as ENOTDIR instead of ENOENT, yet the table expects the same "File
        // not found" for both.
        WriteFile(folder / "plain", "x");
        return folder / "plain" / "nrfile.txt";
    // Tests a failure after a successful open, for which the table expects "Disk read error". The
    // path belongs to Linux's proc file system, so this kind works only there, and the folder is
    // not used.
    case SequenceKind::Unreadable:
        // Opens, but reading at offset 0 fails: nothing is mapped there.
        return "/proc/self/mem";
    }
    // Reached only with a value outside the enumeration, since each case above returns. The empty
    // path keeps the function from ending without a result.
    return {};
}

}  // namespace sodrava::test
