#include "params/ConfigFile.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "params/NumberText.h"

namespace sodrava {

namespace {

constexpr std::string_view kSection = "Parametrai";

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
    if (!base.is_absolute())
        base = HomeFolder() / ".config";
    return base / "sodrava" / "bkonfig.ini";
}

ConfigFile::ConfigFile(std::filesystem::path path, char decimalSeparator)
    : path_(std::move(path)), decimalSeparator_(decimalSeparator)
{
}

ConfigFile ConfigFile::FromText(std::string contents, char decimalSeparator)
{
    ConfigFile config({}, decimalSeparator);
    config.contents_ = std::move(contents);
    return config;
}

int ConfigFile::ReadInteger(std::string_view key, int defaultValue) const
{
    return ParseInteger(ReadText(key, "")).value_or(defaultValue);
}

std::string ConfigFile::ReadText(std::string_view key, std::string_view defaultText) const
{
    if (!contents_)
        return ReadProfileString(path_, kSection, key, defaultText);
    const std::string_view text =
        FindProfileValue(*contents_, kSection, key).value_or(defaultText);
    return std::string(text.substr(0, kMaxProfileValue));
}

double ConfigFile::ReadReal(std::string_view key, std::string_view defaultText) const
{
    const std::string text = ReadText(key, defaultText);
    if (const auto value = ParseReal(text, decimalSeparator_))
        return *value;
    throw ConversionError("'" + text + "' is not a valid floating point value");
}

void ConfigFile::WriteText(std::string_view key, std::string_view value) const
{
    if (contents_)
        throw Error("Settings held in memory cannot be written");
    // A folder that cannot be made makes the write below fail with the message of a refusal.
    std::error_code ignored;
    if (const auto folder = path_.parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ignored);
    WriteProfileString(path_, kSection, key, value);
}

void ConfigFile::WriteInteger(std::string_view key, int value) const
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    WriteText(key, std::string_view(text, std::size_t(end - text)));
}

}  // namespace sodrava
