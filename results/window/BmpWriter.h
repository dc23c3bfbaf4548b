#pragma once
#include <QImage>

#include <string>

namespace sodrava {

// The picture as a 24-bit Windows BMP file: bottom-up rows of blue, green, red, each padded to a
// multiple of 4 bytes, no palette, no compression.
std::string EncodeBmp(const QImage& picture);

}  // namespace sodrava
