#pragma once
// The memory layout of each pixel format: which channels a pixel has and
// where they sit. Integer formats give each channel's bit count, shift and
// mask in the little-endian pixel word; float and half formats give each
// channel's presence and component index.
//
//   const PixelLayout& layout = *GetPixelLayout(kTexFormatRGB565);
//   layout.red.mask;                          // 0xF800

#include "Runtime/Textures/TextureFormat.h"

#include <cstdint>

namespace Nuvra
{
struct PixelChannel
{
    // Integer formats: bit count, shift, mask. Float and half formats:
    // presence (0 or 1), component index, 1 << index.
    uint32_t bits;
    uint32_t shift;
    uint32_t mask;
};

struct PixelLayout
{
    uint8_t isInteger;
    uint8_t isFloat;
    uint8_t isHalf;
    int32_t bytesPerPixel;
    PixelChannel luminance;
    PixelChannel alpha;
    PixelChannel red;
    PixelChannel green;
    PixelChannel blue;
};

// Formats without a layout record (21 among them) answer RGBA32's.
const PixelLayout* GetPixelLayout(TextureFormat format);
} // namespace Nuvra
