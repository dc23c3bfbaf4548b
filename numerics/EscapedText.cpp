/*
 * Works byte by byte, so UTF-8 sequences pass through whole and only control bytes grow into
 * escapes.
 */
#include "numerics/EscapedText.h"

namespace sodrava {

std::string EscapedText(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20 and be
        // escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped += c;
            continue;
        }
        switch (byte) {
        case 0: escaped += "\\0"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        default:
            escaped += "\\x";
            // High digit first: 0x1b gives 1, then b.
            escaped += "0123456789abcdef"[byte >> 4];
            escaped += "0123456789abcdef"[byte & 15];
        }
    }
    return escaped;
}

}  // namespace sodrava
