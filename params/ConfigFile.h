#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/Errors.h"
#include "params/ProfileFile.h"

namespace sodrava {

// A real key whose text is not a number: "KEY in FILE: '%s' is not a valid floating point value".
class ConversionError : public Error {
public:
    using Error::Error;
};

// A value of a key this system added that is refused instead of being read: too long, holding a
// NUL byte, or not a whole number. The text names the key and the file first.
class SettingValueError : public Error {
public:
    using Error::Error;
};

// The keys this system added ("F", "FX", "FP", "FT", "FI", "R") are read whole, up to this many
// bytes; the keys of the original file keep the profile service's 2047.
inline constexpr std::size_t kMaxWholeValue = std::size_t{1} << 20;
bool ReadWhole(std::string_view key);

// The one place of "bkonfig.ini": $XDG_CONFIG_HOME/sodrava/bkonfig.ini, or
// ~/.config/sodrava/bkonfig.ini when that variable is unset, empty or not an absolute path.
std::filesystem::path ConfigFilePath();

// A settings file that is refused instead of being read: a folder, pipe or device (never opened
// for long or waited on), or a file larger than 128 MB. The text is the desktop's; Reason() is
// the cause in the batch tool's words.
class SettingsFileError : public Error {
public:
    SettingsFileError(const std::filesystem::path& file, ProfileRead::Status status);
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// A settings file a command-line tool cannot use: "cannot read FILE: REASON".
class UnreadableSettingsError : public Error {
public:
    using Error::Error;
};

// Section "Parametrai" of a settings file, read once when the object is made: a run start or a
// dialog reads the file a single time, whatever the number of keys. A missing or unreadable file
// reads as empty (every key its default); Read() tells which.
class ConfigFile {
public:
    // Throws SettingsFileError for a file that is not regular or too large.
    ConfigFile(std::filesystem::path path, char decimalSeparator);
    // Settings held in memory as the text of an INI file (a comparison's job); they cannot be
    // written.
    static ConfigFile FromText(std::string contents, char decimalSeparator);

    // The default when the key is missing, empty, malformed or outside 32 bits.
    int ReadInteger(std::string_view key, int defaultValue) const;
    // What a reader of ReadInteger should tell the user: the key is there but its default is
    // used ("IT in FILE is 'abc', not a whole number; 20 is used"); nothing when it reads.
    std::optional<std::string> IntegerWarning(std::string_view key, int defaultValue) const;
    // Nothing when the key is missing; throws SettingValueError when its value is not a whole
    // number of 32 bits (for the keys whose malformed value is refused, not defaulted).
    std::optional<int> ReadWholeNumber(std::string_view key) const;
    // The key's text (blanks around it dropped), or the default: at most 2047 characters, or
    // whole for ReadWhole keys, which throw SettingValueError above kMaxWholeValue bytes or for
    // a NUL byte.
    std::string ReadText(std::string_view key, std::string_view defaultText) const;
    // The key's text (or the default text) converted in the user's decimal separator, a period
    // also taken where that is not one; throws ConversionError.
    double ReadReal(std::string_view key, std::string_view defaultText) const;
    // "KEY in FILE: ", what every refusal of a value starts with.
    std::string Where(std::string_view key) const;
    // Why ReadReal would refuse `text` as the value of `key`, in its words; nothing when it
    // reads.
    std::optional<std::string> RealRefusal(std::string_view key, std::string_view text) const;

    // Sets every key, in this order, in one atomic replacement of the file made under its lock
    // with the file read again, creating the folder; keys and lines it does not name are kept
    // byte for byte. What was written is then what this object reads. Throws WriteError with the
    // full path (nothing written), or UnstorableValueError naming a key whose value holds a line
    // break.
    void WriteKeys(const std::vector<ProfileKey>& keys);
    void WriteText(std::string_view key, std::string_view value);
    void WriteInteger(std::string_view key, int value);

    char DecimalSeparator() const { return decimalSeparator_; }
    // How the file was found when it was read: Loaded, Missing or Unreadable (with its errno).
    ProfileRead::Status Read() const { return status_; }
    int ReadErrno() const { return error_; }

private:
    std::string SourceName() const;

    std::filesystem::path path_;
    char decimalSeparator_;
    ProfileRead::Status status_ = ProfileRead::Status::Missing;
    int error_ = 0;
    ProfileSection section_{{}, {}};
    bool inMemory_ = false;
};

// The settings of a command-line tool, read once. A file the user named must be there and
// readable; the usual one may be missing (the defaults), as in the desktop program. Throws
// UnreadableSettingsError.
ConfigFile ReadToolSettings(const std::filesystem::path& file, bool named, char decimalSeparator);

// "'%s' is not a valid floating point value", the text shown with its control characters
// written out.
std::string NotARealText(std::string_view text);

// The integer text of a key as a writer stores it.
std::string IntegerText(int value);

}  // namespace sodrava
