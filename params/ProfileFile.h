#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "params/AtomicFile.h"

namespace sodrava {

// A reader sees at most this many characters of a value: the profile-file service reads a value
// into 2048 bytes, its terminator included, and the files are shared with it.
inline constexpr std::size_t kMaxProfileValue = 2047;

// The INI rules on text in memory. Section and key names match regardless of ASCII case, the
// first of duplicates counts, blanks (space, tab) around names and values are not part of them.
// Lines without '=' and comments (";IT=1" names the key ";IT") are never a key of ours. A leading
// UTF-8 byte-order mark is skipped; other bytes are taken as they are.
std::optional<std::string_view> FindProfileValue(std::string_view contents,
                                                 std::string_view section, std::string_view key);
// The contents with one key set: its value replaced where it stands, or the key added after the
// last non-blank line of its section, or the section added at the end. Every other byte is kept;
// added lines take the file's line-ending style. Nothing for a value that holds a line break,
// which no INI line can carry.
std::optional<std::string> SetProfileValue(std::string_view contents, std::string_view section,
                            std::string_view key, std::string_view value);

// A settings file larger than this is refused instead of being loaded.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{128} << 20;

// What reading a whole settings file found. Missing: no file of that name; Unreadable: the system
// refused it (error holds the errno); NotRegular: a folder, pipe or device, never read or waited
// on; TooLarge: above kMaxProfileBytes, not loaded.
struct ProfileRead {
    enum class Status { Loaded, Missing, Unreadable, NotRegular, TooLarge };
    Status status = Status::Missing;
    int error = 0;
    std::string contents;
};
ProfileRead ReadProfileFile(const std::filesystem::path& file);

// The keys of one section found in one pass (the first section of that name, the first of
// duplicate keys), so that reading thousands of keys costs one scan of the file.
class ProfileSection {
public:
    ProfileSection(std::string_view contents, std::string_view section);
    // Valid while the section lives.
    std::optional<std::string_view> Find(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string> values_;  // by the key in lower case
};

// A value no INI line can carry (it holds a line break): the text names the key, "XZ7: ...".
class UnstorableValueError : public Error {
public:
    UnstorableValueError(std::string_view key, std::string_view value);
};

struct ProfileKey {
    std::string key;
    std::string value;
};

// The contents with every key set as SetProfileValue would set them one after another, in one
// pass. Throws UnstorableValueError for a value that holds a line break.
std::string SetProfileValues(std::string_view contents, std::string_view section,
                             const std::vector<ProfileKey>& keys);

// Opens the file anew on every call. A missing or unreadable file, section or key gives the
// default; the result is cut to kMaxProfileValue characters.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// Under the file's lock (FileLock): reads it again, sets the keys in their order and replaces it
// atomically (ReplaceFileAtomically), so two writers at once each land whole. A missing file is
// created; its folder must exist. Returns the contents written. Throws UnstorableValueError, or
// WriteError when any step fails or the old file cannot be read; the old file is then
// byte-identical.
std::string WriteProfileValues(const std::filesystem::path& file, std::string_view section,
                               const std::vector<ProfileKey>& keys);
void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace sodrava
