#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/Errors.h"
#include "params/ProfileFile.h"

namespace sodrava {

// A real key whose text is not a number: "'%s' is not a valid floating point value".
class ConversionError : public Error {
public:
    using Error::Error;
};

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
    // The key's text (at most 2047 characters, blanks around it dropped), or the default.
    std::string ReadText(std::string_view key, std::string_view defaultText) const;
    // The key's text (or the default text) converted in the user's decimal separator;
    // throws ConversionError.
    double ReadReal(std::string_view key, std::string_view defaultText) const;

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
ConversionError NotARealError(std::string_view text);

// The integer text of a key as a writer stores it.
std::string IntegerText(int value);

}  // namespace sodrava
