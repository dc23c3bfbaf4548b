#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// Opens the file anew on every call. A missing or unreadable file, section or key gives the
// default; the result is cut to kMaxProfileValue characters.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// Replaces the file atomically (ReplaceFileAtomically). A missing file is created; its folder must
// exist. Throws WriteError and leaves the old file byte-identical when any step fails, the old
// file cannot be read or the value cannot be stored.
void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace sodrava
