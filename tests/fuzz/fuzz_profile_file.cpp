// The INI reader and writer on arbitrary contents: parse, write one key, parse again. The key
// reads back, no other key of any section changes, and the file keeps its line-ending style.
//
// Input: a first line "KEY=VALUE" (the write), then the file's contents.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "params/ProfileFile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using sodrava::fuzz::Broken;

constexpr std::string_view kSection = "Parametrai";

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The writer is only ever given the system's key names: letters and digits.
bool IsKeyName(std::string_view key)
{
    if (key.empty())
        return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Every section and key name the contents could mean, whatever a line looks like.
void CollectNames(std::string_view contents, std::vector<std::string>& sections,
                  std::vector<std::string>& keys)
{
    sections = {std::string(kSection)};
    keys = {"IT", "LT", "N", "XZ1", "XV1", "XP1", "XZ10"};
    std::size_t pos = 0;
    while (pos < contents.size() && sections.size() + keys.size() < 64) {
        const auto end = contents.find('\n', pos);
        std::string_view line = contents.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? contents.size() : end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view text = Trim(line);
        if (text.starts_with('[')) {
            if (const auto close = text.find(']'); close != std::string_view::npos)
                sections.emplace_back(Trim(text.substr(1, close - 1)));
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            keys.emplace_back(Trim(line.substr(0, equals)));
        }
    }
}

std::size_t BareLineFeeds(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        count += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    return count;
}

std::size_t CarriageReturnLineFeeds(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 1; i < text.size(); ++i)
        count += text[i] == '\n' && text[i - 1] == '\r';
    return count;
}

bool FirstLineEndsWithCrLf(std::string_view text)
{
    const auto newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r';
}

void CheckFileLayer(std::string_view contents, const std::string& key, std::string_view value,
                    const std::optional<std::string>& updated)
{
    const auto file = sodrava::fuzz::WriteScratchFile("bkonfig.ini", contents);
    try {
        sodrava::WriteProfileString(file, kSection, key, value);
        if (!updated)
            Broken("a value with a line break was written");
    } catch (const sodrava::WriteError&) {
        if (updated)
            Broken("a valid write was refused");
    }
    const std::string after = sodrava::fuzz::ReadScratchFile(file);
    if (after != (updated ? *updated : std::string(contents)))
        Broken("the file does not hold what the write made of it");
    const std::string read = sodrava::ReadProfileString(file, kSection, key, "\x01");
    if (updated && read != Trim(value).substr(0, sodrava::kMaxProfileValue))
        Broken("the file does not read back the written value");
}

// Skips the writes to the file for most inputs; the in-memory rules are the fast part.
bool Sampled(std::size_t size) { return size % 8 == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto firstBreak = input.find('\n');
    const std::string_view command = input.substr(0, firstBreak);
    const std::string_view contents =
        firstBreak == std::string_view::npos ? std::string_view() : input.substr(firstBreak + 1);
    const auto equals = command.find('=');
    std::string key(command.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view() : command.substr(equals + 1);
    if (!IsKeyName(key))
        key = "IT";

    std::vector<std::string> sections, keys;
    CollectNames(contents, sections, keys);
    keys.push_back(key);
    std::vector<std::pair<std::size_t, std::optional<std::string>>> before;
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (const auto& name : keys) {
            const auto found = sodrava::FindProfileValue(contents, sections[s], name);
            before.emplace_back(s, found ? std::optional<std::string>(*found) : std::nullopt);
        }

    const auto updated = sodrava::SetProfileValue(contents, kSection, key, value);
    const bool lineBreak = value.find_first_of("\r\n") != std::string_view::npos;
    if (updated.has_value() == lineBreak)
        Broken("a value is refused exactly when it holds a line break");
    if (Sampled(size))
        CheckFileLayer(contents, key, value, updated);
    if (!updated)
        return 0;

    if (sodrava::FindProfileValue(*updated, kSection, key) != Trim(value))
        Broken("the written key does not read back its value");
    std::size_t at = 0;
    for (std::size_t s = 0; s < sections.size(); ++s)
        for (const auto& name : keys) {
            const auto& [section, old] = before[at++];
            if (SameIgnoringCase(sections[section], kSection) && SameIgnoringCase(name, key))
                continue;
            const auto now = sodrava::FindProfileValue(*updated, sections[section], name);
            if ((now ? std::optional<std::string>(*now) : std::nullopt) != old)
                Broken("another key changed");
        }

    // A carriage return that ends the data may be completed to a line break.
    const std::size_t completed = contents.ends_with('\r') ? 1 : 0;
    if (FirstLineEndsWithCrLf(contents)
            ? BareLineFeeds(*updated) != BareLineFeeds(contents)
            : CarriageReturnLineFeeds(*updated) > CarriageReturnLineFeeds(contents) + completed)
        Broken("the write changed the file's line-ending style");
    // All keys in one pass give what the keys one after another give, except where the steps
    // leave traces the single save has no reason to: blanks around a value overwritten later in
    // the same save, and the line ending read from a line break the first step completed.
    const bool loneReturnEnd =
        contents.find('\n') == std::string_view::npos && contents.ends_with('\r');
    if (!loneReturnEnd && value == Trim(value)) {
        const auto stepwise = sodrava::SetProfileValue(*updated, kSection, "XV9", "v");
        if (!stepwise ||
            sodrava::SetProfileValues(contents, kSection,
                                      {{key, std::string(value)}, {"XV9", "v"}}) != *stepwise)
            Broken("a save of all keys differs from the keys saved one by one");
    }
    // Writing the same value again changes nothing.
    if (value == Trim(value) && sodrava::SetProfileValue(*updated, kSection, key, value) != updated)
        Broken("a second identical write changed the contents");
    return 0;
}
