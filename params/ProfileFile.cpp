#include "params/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sodrava {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

struct Line {
    std::size_t begin;  // first byte of the content
    std::size_t end;    // one past the content, before "\n" or "\r\n"
    std::size_t next;   // first byte of the following line
};

// Walks the lines of a file's contents; the byte-order mark is not part of the first line.
class LineReader {
public:
    explicit LineReader(std::string_view contents)
        : contents_(contents), pos_(contents.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0)
    {
    }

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
    bool inSection = false;
    LineReader lines(contents);
    while (const auto line = lines.Next()) {
        const std::string_view content = contents.substr(line->begin, line->end - line->begin);
        if (const auto name = SectionName(content)) {
            if (inSection)
                break;
            inSection = EqualsIgnoringCase(*name, section);
            if (inSection) {
                place.sectionFound = true;
                place.sectionEnd = line->next;
            }
            continue;
        }
        if (!inSection)
            continue;
        const std::string_view text = TrimBlanks(content);
        if (text.empty())
            continue;
        place.sectionEnd = line->next;
        const auto equals = content.find('=');
        if (equals == std::string_view::npos ||
            !EqualsIgnoringCase(TrimBlanks(content.substr(0, equals)), key))
            continue;
        const std::string_view rest = content.substr(equals + 1);
        const std::string_view value = TrimBlanks(rest);
        const std::size_t restBegin = line->begin + equals + 1;
        place.valueFound = true;
        place.valueBegin = value.empty() ? restBegin + rest.size()
                                         : restBegin + std::size_t(value.data() - rest.data());
        place.valueEnd = place.valueBegin + value.size();
        break;
    }
    return place;
}

std::string_view LineEnding(std::string_view contents)
{
    const auto newline = contents.find('\n');
    return newline != std::string_view::npos && newline > 0 && contents[newline - 1] == '\r'
               ? std::string_view("\r\n")
               : std::string_view("\n");
}

enum class ReadStatus { Ok, Missing, Failed };

// A folder, a device or a pipe is not read (a pipe would block, a device may never end).
ReadStatus ReadWholeFile(const std::filesystem::path& file, std::string& contents)
{
    struct stat info {};
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (handle.Get() < 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    if (::fstat(handle.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return ReadStatus::Failed;
    contents.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(handle.Get(), buffer, sizeof buffer);
        if (got == 0)
            return ReadStatus::Ok;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ReadStatus::Failed;
        }
        contents.append(buffer, std::size_t(got));
    }
}

}  // namespace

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
    const KeyPlace place = Locate(contents, section, key);
    std::string result;
    if (place.valueFound) {
        result.reserve(contents.size() + value.size());
        result.append(contents.substr(0, place.valueBegin));
        result.append(value);
        result.append(contents.substr(place.valueEnd));
        return result;
    }

    const std::string_view ending = LineEnding(contents);
    const std::size_t at = place.sectionFound ? place.sectionEnd : contents.size();
    const std::size_t bodyBegin = contents.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    result.append(contents.substr(0, at));
    // The last line may lack its line break, or end in half of one; the added line must not
    // join it.
    if (at > bodyBegin && contents[at - 1] != '\n')
        result.append(contents[at - 1] == '\r' ? std::string_view("\n") : ending);
    if (!place.sectionFound) {
        result.append("[").append(section).append("]").append(ending);
    }
    result.append(key).append("=").append(value).append(ending);
    result.append(contents.substr(at));
    return result;
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue)
{
    std::string contents;
    std::string_view value = defaultValue;
    if (ReadWholeFile(file, contents) == ReadStatus::Ok)
        value = FindProfileValue(contents, section, key).value_or(defaultValue);
    return std::string(value.substr(0, kMaxProfileValue));
}

void WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value)
{
    std::string contents;
    // A file that exists but cannot be read must not be replaced by one holding a single key.
    if (ReadWholeFile(file, contents) == ReadStatus::Failed)
        throw WriteError(file);
    const auto updated = SetProfileValue(contents, section, key, value);
    if (!updated)
        throw WriteError(file);
    ReplaceFileAtomically(file, *updated);
}

}  // namespace sodrava
