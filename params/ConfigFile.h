#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Section "Parametrai" of a settings file. Nothing is cached: every call opens the file anew.
class ConfigFile {
public:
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

    // Replaces or adds one key atomically, creating the folder; throws WriteError with the
    // full path.
    void WriteText(std::string_view key, std::string_view value) const;
    void WriteInteger(std::string_view key, int value) const;

    char DecimalSeparator() const { return decimalSeparator_; }

private:
    std::filesystem::path path_;
    char decimalSeparator_;
    std::optional<std::string> contents_;
};

}  // namespace sodrava
