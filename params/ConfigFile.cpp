/*
 * Locates the settings file, keeps one section of it in memory and turns the text of its keys into
 * strings, integers and reals. The constructor fills section_ from the file, and FromText refills
 * it from text given by the caller. The typed readers go through ReadText, which applies the
 * length rules, and then through the number parsers. The key and integer writers end in WriteKeys,
 * which also renews section_, so later reads see what was written. ReadToolSettings wraps the
 * constructor and turns its outcomes into one error type for command-line tools.
 */
#include "params/ConfigFile.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "language/SystemErrorText.h"
#include "language/Tr.h"
#include "numerics/EscapedText.h"
#include "params/NumberText.h"

namespace sodrava {

namespace {

constexpr std::string_view kSection = "Parametrai";

// HOME wins when it is set and not empty; otherwise the folder comes from the password entry of
// the real user id. The path is empty when neither gives one.
std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr)
        return user->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ConfigFilePath()
{
    // A relative folder would move with the current directory; the file must stay in one place.
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
        base = config;
    // An empty path is not absolute either, so this one test covers a variable that is unset,
    // empty or relative.
    if (!base.is_absolute())
        base = HomeFolder() / ".config";
    return base / "sodrava" / "bkonfig.ini";
}

namespace {

std::string RefusalText(const std::filesystem::path& file, ProfileRead::Status status)
{
    // Every status other than TooLarge gets the second text, so a caller should pass only the two
    // statuses that the constructor refuses.
    return Format(status == ProfileRead::Status::TooLarge
                      ? Tr("Nustatymų failas %1 neįkeltas: jis didesnis nei 128 MB.")
                      : Tr("Nustatymų failas %1 neskaitytas: tai ne įprastas failas (aplankas, "
                           "kanalas ar įrenginys)."),
                  EscapedText(file.string()));
}

}  // namespace

SettingsFileError::SettingsFileError(const std::filesystem::path& file, ProfileRead::Status status)
    : Error(RefusalText(file, status)),
      reason_(status == ProfileRead::Status::TooLarge ? "larger than 128 MB" : "not a regular file")
{
}

ConfigFile::ConfigFile(std::filesystem::path path, char decimalSeparator)
    : path_(std::move(path)), decimalSeparator_(decimalSeparator)
{
    const ProfileRead read = ReadProfileFile(path_);
    // Only these two statuses throw. Missing and Unreadable still make a usable object, and the
    // caller must ask Read() to tell them apart.
    if (read.status == ProfileRead::Status::NotRegular ||
        read.status == ProfileRead::Status::TooLarge)
        throw SettingsFileError(path_, read.status);
    status_ = read.status;
    error_ = read.error;
    section_ = ProfileSection(read.contents, kSection);
}

ConfigFile ConfigFile::FromText(std::string contents, char decimalSeparator)
{
    // The constructor runs first with an empty path; the section and status it set are then
    // replaced. inMemory_ makes WriteKeys refuse and SourceName give a phrase instead of the path.
    ConfigFile config({}, decimalSeparator);
    config.section_ = ProfileSection(contents, kSection);
    config.status_ = ProfileRead::Status::Loaded;
    config.inMemory_ = true;
    return config;
}

bool ReadWhole(std::string_view key)
{
    // Only the given key is folded to upper case, so "fx" matches "FX" and a new entry in this
    // list must be in capitals. The sizes are compared first because std::equal takes as many
    // characters from the entry as the key has.
    for (const std::string_view own : {"F", "FX", "FP", "FT", "FI", "R"})
        if (key.size() == own.size() &&
            std::equal(key.begin(), key.end(), own.begin(), [](char a, char b) {
                return (a >= 'a' && a <= 'z' ? char(a - 'a' + 'A') : a) == b;
            }))
            return true;
    return false;
}

int ConfigFile::ReadInteger(std::string_view key, int defaultValue) const
{
    // The empty default text does not parse, so a missing key and a malformed value both end at
    // defaultValue. A ReadWhole key can still throw from ReadText.
    return ParseInteger(ReadText(key, "")).value_or(defaultValue);
}

std::optional<std::string> ConfigFile::IntegerWarning(std::string_view key, int defaultValue) const
{
    // Presence is checked apart from the text because ReadText gives "" both for a missing key and
    // for an empty value: the first needs no warning, the second does.
    const auto value = section_.Find(key);
    if (!value)
        return std::nullopt;
    const std::string text = ReadText(key, "");
    if (ParseInteger(text))
        return std::nullopt;
    return Format(TrTool("%1 iš %2 yra '%3', ne sveikasis skaičius; naudojama %4"), key,
                  SourceName(), EscapedText(text), IntegerText(defaultValue));
}

std::optional<int> ConfigFile::ReadWholeNumber(std::string_view key) const
{
    if (!section_.Find(key))
        return std::nullopt;
    const std::string text = ReadText(key, "");
    if (const auto value = ParseInteger(text))
        return value;
    throw SettingValueError(Where(key) +
                            Format(TrTool("'%1' nėra sveikasis skaičius"), EscapedText(text)));
}

std::string ConfigFile::ReadText(std::string_view key, std::string_view defaultText) const
{
    const auto found = section_.Find(key);
    // Ordinary keys are cut silently at kMaxProfileValue, and the cut applies to the default text
    // as well. The keys below it are refused instead of cut, and their default is returned
    // unchecked.
    if (!ReadWhole(key))
        return std::string(found.value_or(defaultText).substr(0, kMaxProfileValue));
    if (!found)
        return std::string(defaultText);
    // A value of exactly 1048576 bytes still passes; one byte more throws.
    if (found->size() > kMaxWholeValue)
        throw SettingValueError(
            Where(key) + Format(Tr("reikšmė ilgesnė nei leidžiama (%1 baitų, daugiausia %2)"),
                                found->size(), kMaxWholeValue));
    // The position is told counting from one: a NUL after a single letter in a value of three
    // bytes is byte 2 of 3.
    if (const auto nul = found->find('\0'); nul != std::string_view::npos)
        throw SettingValueError(
            Where(key) + Format(Tr("reikšmėje yra nulinis baitas (%1-as iš %2 baitų)"), nul + 1,
                                found->size()));
    return std::string(*found);
}

double ConfigFile::ReadReal(std::string_view key, std::string_view defaultText) const
{
    // The default goes through the same conversion as a stored value, so a default that is not a
    // number in this separator or a period throws too.
    const std::string text = ReadText(key, defaultText);
    if (const auto value = ParseReal(text, decimalSeparator_))
        return *value;
    // RealRefusal repeats the same parse with the same separator, so it has a text here and can be
    // dereferenced. Both must keep using the same parse.
    throw ConversionError(*RealRefusal(key, text));
}

std::optional<std::string> ConfigFile::RealRefusal(std::string_view key, std::string_view text) const
{
    if (ParseReal(text, decimalSeparator_))
        return std::nullopt;
    return Where(key) + NotARealText(text);
}

std::string ConfigFile::SourceName() const
{
    return inMemory_ ? std::string(TrTool("darbo nustatymų")) : EscapedText(path_.string());
}

std::string ConfigFile::Where(std::string_view key) const
{
    return Format(TrTool("%1 iš %2: "), key, SourceName());
}

void ConfigFile::WriteKeys(const std::vector<ProfileKey>& keys)
{
    if (inMemory_)
        throw Error(TrTool("Atmintyje laikomų nustatymų įrašyti negalima"));
    // A folder that cannot be made makes the write below fail with the message of a refusal.
    std::error_code ignored;
    // A bare file name has no parent path, and then there is no folder to make.
    if (const auto folder = path_.parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ignored);
    // The assignments come after the write, so when WriteProfileValues throws, the object goes on
    // reading its former values with its former status.
    section_ = ProfileSection(WriteProfileValues(path_, kSection, keys), kSection);
    // A file that was missing or unreadable at construction counts as loaded from here on, and its
    // old errno is dropped.
    status_ = ProfileRead::Status::Loaded;
    error_ = 0;
}

void ConfigFile::WriteText(std::string_view key, std::string_view value)
{
    WriteKeys({{std::string(key), std::string(value)}});
}

void ConfigFile::WriteInteger(std::string_view key, int value)
{
    WriteText(key, IntegerText(value));
}

ConfigFile ReadToolSettings(const std::filesystem::path& file, bool named, char decimalSeparator)
{
    const auto cannotRead = [&](const std::string& reason) {
        return UnreadableSettingsError(
            Format(TrTool("nepavyko perskaityti %1: %2"), EscapedText(file.string()), reason));
    };
    try {
        ConfigFile config(file, decimalSeparator);
        const ProfileRead::Status status = config.Read();
        // An unreadable file is refused whether named or not. A missing one is refused only when
        // the user named it; otherwise the object is returned and its keys take their defaults.
        if (status == ProfileRead::Status::Unreadable ||
            (named && status == ProfileRead::Status::Missing))
            throw cannotRead(SystemErrorText(config.ReadErrno()));
        return config;
    } catch (const SettingsFileError& error) {
        // The constructor's refusal is reworded with its short reason. The error thrown inside the
        // try block is of another type and passes this handler by.
        throw cannotRead(error.Reason());
    }
}

std::string NotARealText(std::string_view text)
{
    return "'" + EscapedText(text) + "' is not a valid floating point value";
}

std::string IntegerText(int value)
{
    // The longest text, "-2147483648", has 11 characters, so the conversion always fits. No
    // terminator is written, which is why the length comes from the end pointer.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, std::size_t(end - text));
}

}  // namespace sodrava
