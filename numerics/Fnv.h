#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sodrava {

// FNV-1a, 64 bits: a quick check that bytes are the ones written, not a defence against tampering.
class Fnv1a {
public:
    void Add(std::string_view bytes)
    {
        for (const unsigned char c : bytes)
            hash_ = (hash_ ^ c) * 1099511628211ull;
    }
    std::uint64_t Value() const { return hash_; }
    // Sixteen lower-case hex digits.
    std::string Hex() const
    {
        std::string hex(16, '0');
        std::uint64_t hash = hash_;
        for (int k = 15; k >= 0; --k, hash >>= 4)
            hex[std::size_t(k)] = "0123456789abcdef"[hash & 15];
        return hex;
    }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

inline std::string Fnv1aHex(std::string_view bytes)
{
    Fnv1a hash;
    hash.Add(bytes);
    return hash.Hex();
}

}  // namespace sodrava
