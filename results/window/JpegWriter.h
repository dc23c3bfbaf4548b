#pragma once
#include <QImage>

#include <string>

namespace sodrava {

// The picture as a baseline JFIF file through libjpeg: 24-bit RGB input, quality 90, colour,
// the library's defaults otherwise. Throws Error when libjpeg fails.
std::string EncodeJpeg(const QImage& picture);

}  // namespace sodrava
