#pragma once
// A small JPEG writer over libjpeg-turbo for test fixtures: RGB rows, top
// row first, at a given quality.
//
//   std::vector<uint8_t> jpeg = WriteJpeg(rgb.data(), 16, 8, 95);

#include <cstdint>
#include <vector>

namespace Nuvra
{
std::vector<uint8_t> WriteJpeg(const uint8_t* rgbTopDown, int width, int height, int quality);
// Four-channel ink rows (C, M, Y, K as given, top row first) stored as CMYK
// or, with ycck, as YCCK; the codec adds its Adobe marker to both.
std::vector<uint8_t> WriteInkJpeg(const uint8_t* cmykTopDown, int width, int height, int quality, bool ycck);
} // namespace Nuvra
