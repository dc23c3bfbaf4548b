/*
 * Parses a compiled gettext catalogue from bytes into a map from source text to translated forms.
 * Load reads the file and hands the bytes to FromBytes, which walks the two string tables through
 * a bounds-checked reader and gives up on the first entry it cannot read. The header entry
 * supplies the plural rule, which FindPlural later uses to pick a form.
 */
#include "language/Catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace sodrava {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The same number with its bytes reversed, as seen in a file of the other byte order.
constexpr std::uint32_t kSwappedMagic = 0xde120495;

// Reads words and strings from bytes it does not own, so the buffer must outlive it and the views
// it returns. Begin must succeed first, since it sets the byte order for later reads.
class MoReader {
public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    bool Begin()
    {
        const auto magic = Word(0, false);
        if (!magic || (*magic != kMagic && *magic != kSwappedMagic))
            return false;
        swapped_ = *magic == kSwappedMagic;
        return true;
    }

    std::optional<std::uint32_t> Word(std::size_t at) const { return Word(at, swapped_); }

    // The string a table's entry i names, with the NUL that ends it inside the file.
    std::optional<std::string_view> String(std::uint32_t table, std::uint32_t i) const
    {
        // An entry is 8 bytes, length then offset. The sums are done in 64 bits so that large
        // values from the file cannot wrap past the check.
        const auto length = Word(table + 8ull * i);
        const auto offset = Word(table + 8ull * i + 4);
        if (!length || !offset || std::uint64_t{*offset} + *length >= bytes_.size() ||
            bytes_[*offset + *length] != '\0')
            return std::nullopt;
        return bytes_.substr(*offset, *length);
    }

private:
    std::optional<std::uint32_t> Word(std::size_t at, bool swapped) const
    {
        if (at + 4 > bytes_.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Bytes are joined lowest first, whatever the host's order: de 12 04 95 reads as
            // 0x950412de, and with swapped set as 0xde120495.
            const auto byte = static_cast<unsigned char>(bytes_[at + (swapped ? 3 - i : i)]);
            value |= std::uint32_t{byte} << (8 * i);
        }
        return value;
    }

    std::string_view bytes_;
    bool swapped_ = false;
};

std::vector<std::string> Forms(std::string_view text)
{
    // Splits at NULs and gives at least one form, even for empty text; Find and FindPlural rely on
    // that when they call front().
    std::vector<std::string> forms;
    for (;;) {
        const std::size_t end = text.find('\0');
        forms.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return forms;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

std::optional<Catalogue> Catalogue::FromBytes(std::string_view bytes)
{
    MoReader reader(bytes);
    if (!reader.Begin())
        return std::nullopt;
    const auto count = reader.Word(8);
    // Words 12 and 16 hold the offsets of the source and translation tables, which are read in
    // step by index.
    const auto originals = reader.Word(12);
    const auto translations = reader.Word(16);
    if (!count || !originals || !translations)
        return std::nullopt;
    Catalogue catalogue;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = reader.String(*originals, i);
        const auto translation = reader.String(*translations, i);
        if (!original || !translation)
            return std::nullopt;
        // A text with a number is keyed by its first form; the rest of the key is the second.
        const std::string key(original->substr(0, original->find('\0')));
        // The empty key marks the header, so it goes to the plural rule and never appears in
        // Entries(). A repeated key keeps the last translation.
        if (key.empty())
            catalogue.plural_ = PluralRule::FromHeader(*translation);
        else
            catalogue.entries_[key] = Forms(*translation);
    }
    return catalogue;
}

std::optional<Catalogue> Catalogue::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return FromBytes(bytes);
}

const char* Catalogue::Find(std::string_view key) const
{
    // The pointer refers to text inside this catalogue and holds only while the catalogue lives
    // and is not changed.
    const auto entry = entries_.find(std::string(key));
    return entry == entries_.end() ? nullptr : entry->second.front().c_str();
}

const char* Catalogue::FindPlural(std::string_view key, long long n) const
{
    const auto entry = entries_.find(std::string(key));
    if (entry == entries_.end())
        return nullptr;
    // A form number beyond the stored ones falls back to the first form.
    const auto form = static_cast<std::size_t>(plural_.Form(n));
    return (form < entry->second.size() ? entry->second[form] : entry->second.front()).c_str();
}

}  // namespace sodrava
