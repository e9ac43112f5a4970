#include "Kits/Video/Clip/ClipPatterns.h"

#include <algorithm>

namespace Nuvra::Video
{
namespace
{
constexpr uint32_t kBarCount = 8;
constexpr uint8_t kBarColours[kBarCount][3] = {{230, 230, 230}, {230, 230, 20}, {20, 230, 230}, {20, 230, 20},
                                               {230, 20, 230},  {230, 20, 20},  {20, 20, 230},  {60, 60, 60}};
// Cells read as bits only when clearly one or the other, so a scaled or
// filtered copy is read right or not at all.
constexpr uint8_t kDarkBelow = 64;
constexpr uint8_t kLightAbove = 192;

// The counter band: the top quarter of the picture.
uint32_t BandHeight(uint32_t height)
{
    return std::max<uint32_t>(height / 4, 1);
}

void Put(uint8_t* rgba, uint32_t width, uint32_t x, uint32_t y, const uint8_t* colour)
{
    uint8_t* pixel = rgba + (size_t(y) * width + x) * 4;
    pixel[0] = colour[0];
    pixel[1] = colour[1];
    pixel[2] = colour[2];
    pixel[3] = 255;
}
} // namespace

void DrawTestPatternFrame(uint32_t frame, uint32_t width, uint32_t height, uint8_t* rgba)
{
    const uint32_t band = BandHeight(height);
    const uint8_t white[3] = {255, 255, 255};
    const uint8_t black[3] = {0, 0, 0};
    for (uint32_t y = 0; y < band; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t cell = x * kPatternCounterBits / width;
            const bool set = (frame >> (kPatternCounterBits - 1 - cell)) & 1u;
            Put(rgba, width, x, y, set ? white : black);
        }
    // The bars move by one step of a sixty-fourth of the width each frame.
    const uint32_t step = std::max<uint32_t>(width / 64, 1);
    const uint32_t shift = uint32_t((uint64_t(frame) * step) % width);
    for (uint32_t y = band; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t bar = ((x + width - shift) % width) * kBarCount / width;
            Put(rgba, width, x, y, kBarColours[bar]);
        }
}

int32_t ReadTestPatternCounter(const uint8_t* rgba, uint32_t width, uint32_t height)
{
    if (width < kPatternCounterBits || height < 4)
        return -1;
    const uint32_t y = BandHeight(height) / 2;
    int32_t value = 0;
    for (uint32_t cell = 0; cell < kPatternCounterBits; ++cell)
    {
        const uint32_t x = uint32_t((uint64_t(cell) * 2 + 1) * width / (2 * kPatternCounterBits));
        const uint8_t* pixel = rgba + (size_t(y) * width + x) * 4;
        const uint8_t darkest = std::min({pixel[0], pixel[1], pixel[2]});
        const uint8_t lightest = std::max({pixel[0], pixel[1], pixel[2]});
        if (darkest > kLightAbove)
            value = value * 2 + 1;
        else if (lightest < kDarkBelow)
            value = value * 2;
        else
            return -1;
    }
    return value;
}
} // namespace Nuvra::Video
