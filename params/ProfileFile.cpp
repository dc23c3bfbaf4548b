/*
 * Edits INI text by byte offsets instead of rebuilding it from a parsed model, so the bytes
 * outside the touched values are carried over as they are. LineReader cuts the contents into lines
 * and WalkSection reports the key lines of one section as offsets; lookups, the ProfileSection map
 * and SetProfileValues are built on that walk. Writing takes the lock, reads, edits in memory and
 * replaces the file, and the order matters: a read before the lock could miss another writer's
 * change.
 */
#include "params/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>

#include "language/Tr.h"
#include "numerics/EscapedText.h"
#include "numerics/TextTrim.h"
#include "params/FileLock.h"

namespace sodrava {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text) { return Trimmed(text, kBlanks); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Only A to Z are folded, whatever the C locale, so the bytes of accented UTF-8 letters must
    // match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Offsets into the whole contents: in "[A]\r\nIT=5" the first line has begin 0, end 3 and next 5.
struct Line {
    std::size_t begin;  // first byte of the content
    std::size_t end;    // one past the content, before "\n" or "\r\n"
    std::size_t next;   // first byte of the following line
};

// Walks the lines of a file's contents; the byte-order mark is not part of the first line.
class LineReader {
public:
    // Offsets still count from the first byte of the contents, so after a byte-order mark the
    // first line begins at 3.
    explicit LineReader(std::string_view contents)
        : contents_(contents), pos_(contents.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0)
    {
    }

    // Contents that end in a line break give no extra empty line; a last line without one gets the
    // contents' size as next.
    std::optional<Line> Next()
    {
        if (pos_ >= contents_.size())
            return std::nullopt;
        const std::size_t newline = contents_.find('\n', pos_);
        Line line{pos_, newline == std::string_view::npos ? contents_.size() : newline, 0};
        line.next = newline == std::string_view::npos ? contents_.size() : newline + 1;
        // A carriage return that ends the data still ends its line ("IT=5\r" is 5).
        if (line.end > line.begin && contents_[line.end - 1] == '\r')
            --line.end;
        pos_ = line.next;
        return line;
    }

private:
    std::string_view contents_;
    std::size_t pos_;
};

// Text after the first "]" is ignored, so "[ A ] x" names "A". A "[" without "]" is no header, and
// WalkSection then treats the line like any other.
std::optional<std::string_view> SectionName(std::string_view content)
{
    const std::string_view text = TrimBlanks(content);
    if (!text.starts_with('['))
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return TrimBlanks(text.substr(1, close - 1));
}

std::string_view LineEnding(std::string_view contents)
{
    const auto newline = contents.find('\n');
    return newline != std::string_view::npos && newline > 0 && contents[newline - 1] == '\r'
               ? std::string_view("\r\n")
               : std::string_view("\n");
}

// Folds the same letters as EqualsIgnoringCase, so the maps keyed by it match the same names as
// Locate.
std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// Calls found(name, valueBegin, valueEnd) for each key line of the first section of that name,
// in file order; returns where a key would be added (after the section's last non-blank line),
// or nothing when the section is missing.
template <typename Found>
std::optional<std::size_t> WalkSection(std::string_view contents, std::string_view section,
                                       Found found)
{
    std::optional<std::size_t> sectionEnd;
    bool inSection = false;
    LineReader lines(contents);
    while (const auto line = lines.Next()) {
        const std::string_view content = contents.substr(line->begin, line->end - line->begin);
        if (const auto name = SectionName(content)) {
            // The next header ends the walk, even one that repeats the name, so keys in a second
            // section of that name are not reported.
            if (inSection)
                break;
            inSection = EqualsIgnoringCase(*name, section);
            // A section with no lines yet takes its first key right after the header.
            if (inSection)
                sectionEnd = line->next;
            continue;
        }
        if (!inSection || TrimBlanks(content).empty())
            continue;
        // Set before the test for "=", so comments count as part of the section, while trailing
        // blank lines, skipped above, stay below an added key.
        sectionEnd = line->next;
        // The first "=" splits the line, so "F=a=b" is the key F with the value "a=b".
        const auto equals = content.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view rest = content.substr(equals + 1);
        const std::string_view value = TrimBlanks(rest);
        const std::size_t restBegin = line->begin + equals + 1;
        // In "IT = 5" at offset 0 the rest starts at 4 and the trimmed value one further, so
        // valueBegin is 5. An empty value is placed at the end of the content, so text set there
        // follows any blanks after the "=".
        const std::size_t valueBegin = value.empty()
                                           ? restBegin + rest.size()
                                           : restBegin + std::size_t(value.data() - rest.data());
        // Stopping here leaves sectionEnd just after the current line, so a callback that needs
        // the section's real end must return false every time.
        if (found(TrimBlanks(content.substr(0, equals)), valueBegin, valueBegin + value.size()))
            break;
    }
    return sectionEnd;
}

// Where a key stands in the contents, or where it would be added.
struct KeyPlace {
    bool sectionFound = false;
    std::size_t sectionEnd = 0;  // after the section's last non-blank line
    bool valueFound = false;
    std::size_t valueBegin = 0;  // the value without the blanks around it
    std::size_t valueEnd = 0;
};

KeyPlace Locate(std::string_view contents, std::string_view section, std::string_view key)
{
    KeyPlace place;
    const auto end = WalkSection(contents, section, [&](std::string_view name, std::size_t begin,
                                                        std::size_t valueEnd) {
        if (!EqualsIgnoringCase(name, key))
            return false;
        place.valueFound = true;
        place.valueBegin = begin;
        place.valueEnd = valueEnd;
        return true;
    });
    place.sectionFound = end.has_value();
    place.sectionEnd = end.value_or(0);
    return place;
}

}  // namespace

// The view points into contents and is valid no longer than they are; a key with nothing after "="
// gives an empty view, not nothing.
std::optional<std::string_view> FindProfileValue(std::string_view contents,
                                                 std::string_view section, std::string_view key)
{
    const KeyPlace place = Locate(contents, section, key);
    if (!place.valueFound)
        return std::nullopt;
    return contents.substr(place.valueBegin, place.valueEnd - place.valueBegin);
}

std::optional<std::string> SetProfileValue(std::string_view contents, std::string_view section,
                                           std::string_view key, std::string_view value)
{
    if (value.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    return SetProfileValues(contents, section, {{std::string(key), std::string(value)}});
}

ProfileRead ReadProfileFile(const std::filesystem::path& file)
{
    ProfileRead read;
    int error = 0;
    const FileHandle handle = OpenRegularFile(file.c_str(), error);
    if (!handle.IsOpen()) {
        read.error = error;
        // OpenRegularFile must set EINVAL only for something that is no regular file, since that
        // code alone becomes NotRegular.
        read.status = error == ENOENT   ? ProfileRead::Status::Missing
                      : error == EINVAL ? ProfileRead::Status::NotRegular
                                        : ProfileRead::Status::Unreadable;
        return read;
    }
    struct stat info {};
    if (::fstat(handle.Get(), &info) != 0) {
        read.status = ProfileRead::Status::Unreadable;
        read.error = errno;
        return read;
    }
    // Tested before the reserve, so an oversized file costs no memory; exactly 134217728 bytes
    // still pass.
    if (std::uintmax_t(info.st_size) > kMaxProfileBytes) {
        read.status = ProfileRead::Status::TooLarge;
        return read;
    }
    read.contents.reserve(std::size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(handle.Get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            read.status = ProfileRead::Status::Unreadable;
            read.error = errno;
            read.contents.clear();
            return read;
        }
        // A file that grows while it is read is held to the same limit.
        if (read.contents.size() + std::size_t(got) > kMaxProfileBytes) {
            read.status = ProfileRead::Status::TooLarge;
            read.contents.clear();
            return read;
        }
        read.contents.append(buffer, std::size_t(got));
    }
    read.status = ProfileRead::Status::Loaded;
    return read;
}

// The callback returns false to see the whole section, and try_emplace keeps the first of
// duplicate keys. Values are copied, so the contents need not outlive the object.
ProfileSection::ProfileSection(std::string_view contents, std::string_view section)
{
    WalkSection(contents, section, [&](std::string_view name, std::size_t begin, std::size_t end) {
        values_.try_emplace(LowerCase(name), std::string(contents.substr(begin, end - begin)));
        return false;
    });
}

std::optional<std::string_view> ProfileSection::Find(std::string_view key) const
{
    const auto found = values_.find(LowerCase(key));
    if (found == values_.end())
        return std::nullopt;
    return std::string_view(found->second);
}

UnstorableValueError::UnstorableValueError(std::string_view key, std::string_view value)
    : Error(Format(Tr("%1: reikšmės su eilutės lūžiu įrašyti negalima ('%2')"), key,
                   EscapedText(value)))
{
}

// One walk records where existing values stand, the keys are sorted into replacements and
// additions, and the output is copied front to back. "[A]\nIT=5\n" with IT=7 and LT=2 becomes
// "[A]\nIT=7\nLT=2\n".
std::string SetProfileValues(std::string_view contents, std::string_view section,
                             const std::vector<ProfileKey>& keys)
{
    struct Place {
        std::size_t begin;
        std::size_t end;
    };
    std::unordered_map<std::string, Place> places;
    const std::optional<std::size_t> sectionEnd =
        WalkSection(contents, section, [&](std::string_view name, std::size_t begin,
                                           std::size_t end) {
            places.try_emplace(LowerCase(name), Place{begin, end});
            return false;
        });

    // Each key's last value, where it stands or in the order the keys are first added.
    struct Replacement {
        std::size_t end;
        const std::string* value;
    };
    std::map<std::size_t, Replacement> replaced;  // by the value's place in the file
    struct Added {
        const std::string* key;  // as first written
        const std::string* value;  // as last written
    };
    std::vector<Added> added;
    // Index into added by lower-case name: new keys a=1, B=2, A=3 give the lines "a=3" and "B=2".
    std::unordered_map<std::string, std::size_t> addedAt;
    for (const ProfileKey& key : keys) {
        if (key.value.find_first_of("\r\n") != std::string::npos)
            throw UnstorableValueError(key.key, key.value);
        const std::string lower = LowerCase(key.key);
        if (const auto found = places.find(lower); found != places.end()) {
            // Plain assignment lets a later entry for the same key overwrite the earlier one.
            replaced[found->second.begin] = {found->second.end, &key.value};
        } else if (const auto [at, fresh] = addedAt.try_emplace(lower, added.size()); fresh) {
            added.push_back({&key.key, &key.value});
        } else {
            added[at->second].value = &key.value;
        }
    }

    std::string result;
    result.reserve(contents.size() + keys.size() * 16);
    std::size_t copied = 0;
    for (const auto& [begin, replacement] : replaced) {
        result.append(contents.substr(copied, begin - copied));
        result.append(*replacement.value);
        copied = replacement.end;
    }
    if (added.empty()) {
        result.append(contents.substr(copied));
        return result;
    }

    const std::string_view ending = LineEnding(contents);
    // Replaced values all lie before sectionEnd, so copied never passes at; with no section
    // nothing was replaced and at is the end of the contents.
    const std::size_t at = sectionEnd.value_or(contents.size());
    // With only a byte-order mark there is no line to finish, so the new header follows the mark
    // directly.
    const std::size_t bodyBegin = contents.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    result.append(contents.substr(copied, at - copied));
    // The last line may lack its line break, or end in half of one; the added line must not
    // join it.
    if (at > bodyBegin && contents[at - 1] != '\n')
        result.append(contents[at - 1] == '\r' ? std::string_view("\n") : ending);
    if (!sectionEnd)
        result.append("[").append(section).append("]").append(ending);
    for (const Added& key : added)
        result.append(*key.key).append("=").append(*key.value).append(ending);
    result.append(contents.substr(at));
    return result;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue)
{
    const ProfileRead read = ReadProfileFile(file);
    std::string_view value = defaultValue;
    if (read.status == ProfileRead::Status::Loaded)
        value = FindProfileValue(read.contents, section, key).value_or(defaultValue);
    // The cut counts bytes and applies to the default too. The copy is needed because value may
    // point into read, which ends with this call.
    return std::string(value.substr(0, kMaxProfileValue));
}

std::string WriteProfileValues(const std::filesystem::path& file, std::string_view section,
                               const std::vector<ProfileKey>& keys)
{
    const FileLock lock(file);
    // A missing file passes the tests below with empty contents, so the edit starts from nothing
    // and the replacement creates the file.
    const ProfileRead read = ReadProfileFile(file);
    // A file that exists but cannot be read must not be replaced by one holding only our keys.
    if (read.status == ProfileRead::Status::Unreadable)
        throw WriteError(file, read.error);
    if (read.status == ProfileRead::Status::NotRegular)
        throw WriteError(file, TrTool("ne paprastas failas"));
    if (read.status == ProfileRead::Status::TooLarge)
        throw WriteError(file, EFBIG);
    std::string updated = SetProfileValues(read.contents, section, keys);
    ReplaceFileAtomically(file, updated);
    return updated;
}

void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value)
{
    // Refused before the lock is taken, and as a WriteError, where WriteProfileValues would throw
    // UnstorableValueError.
    if (value.find_first_of("\r\n") != std::string_view::npos)
        throw WriteError(file, TrTool("reikšmė su eilutės lūžiu"));
    WriteProfileValues(file, section, {{std::string(key), std::string(value)}});
}

}  // namespace sodrava
