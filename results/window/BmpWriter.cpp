/*
 * Builds a complete BMP file in memory, 54 bytes of headers followed by the pixel rows. Sizes are
 * worked out in 64 bits first, so that the limit of the 32-bit size fields is checked before
 * anything is written.
 */
#include "results/window/BmpWriter.h"

#include <cstdint>

#include "language/Tr.h"
#include "numerics/Errors.h"

namespace sodrava {

namespace {

constexpr std::uint32_t kHeadersSize = 14 + 40;

// BMP fields are little-endian, so the low byte goes first; Put32 keeps the same order with its
// halves, and 54 becomes 36 00 00 00 in hex.
void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(char(value & 0xff));
    out.push_back(char((value >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

}  // namespace

std::string EncodeBmp(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const std::uint64_t width = std::uint64_t(rgb.width());
    const std::uint64_t height = std::uint64_t(rgb.height());
    // Rounds the row up to a multiple of 4: a width of 5 gives 15 + 3 = 18, masked to 16, so one
    // padding byte follows each row.
    const std::uint64_t stride = (3 * width + 3) & ~std::uint64_t(3);
    const std::uint64_t imageSize = stride * height;
    if (kHeadersSize + imageSize > UINT32_MAX)
        throw Error(TrTool("Paveikslas per didelis BMP failui"));

    std::string out;
    out.reserve(std::size_t(kHeadersSize + imageSize));
    // BITMAPFILEHEADER
    out += "BM";
    Put32(out, std::uint32_t(kHeadersSize + imageSize));
    Put32(out, 0);
    Put32(out, kHeadersSize);
    // BITMAPINFOHEADER; a positive height means the rows run from the bottom up.
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, std::uint32_t(imageSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);

    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            out.push_back(char(line[3 * x + 2]));
            out.push_back(char(line[3 * x + 1]));
            out.push_back(char(line[3 * x]));
        }
        out.append(std::size_t(stride - 3 * width), '\0');
    }
    return out;
}

}  // namespace sodrava
