/*
 * Builds one constant layout record per supported pixel format and hands out pointers to them by
 * format. Two helpers turn a bit position or a component index into a channel entry at compile
 * time, and the lookup maps the enum value to its record. The records are immutable and live as
 * long as the program, so callers may keep the pointer and share it between threads.
 */
#include "Runtime/Textures/PixelLayout.h"

namespace Nuvra
{
namespace
{
constexpr PixelChannel kNone = {0, 0, 0};
// The mask is built from the other two values: Int(5, 11) gives (32 - 1) << 11 = 0xF800. The bit
// count must stay below 32, because shifting a 32-bit value by 32 is undefined.
constexpr PixelChannel Int(uint32_t bits, uint32_t shift)
{
    return {bits, shift, ((1u << bits) - 1u) << shift};
}
// Comp(2) gives {1, 2, 4}: here shift is a component index, so readers must look at isInteger
// before they use it as a bit distance.
constexpr PixelChannel Comp(uint32_t index)
{
    return {1, index, 1u << index};
}

//                                 int fl  half bpp  lum    alpha       red         green       blue
constexpr PixelLayout kAlpha8 = {1, 0, 0, 1, kNone, Int(8, 0), kNone, kNone, kNone};
constexpr PixelLayout kARGB4444 = {1, 0, 0, 2, kNone, Int(4, 12), Int(4, 8), Int(4, 4), Int(4, 0)};
constexpr PixelLayout kRGB24 = {1, 0, 0, 3, kNone, kNone, Int(8, 0), Int(8, 8), Int(8, 16)};
constexpr PixelLayout kRGBA32 = {1, 0, 0, 4, kNone, Int(8, 24), Int(8, 0), Int(8, 8), Int(8, 16)};
constexpr PixelLayout kARGB32 = {1, 0, 0, 4, kNone, Int(8, 0), Int(8, 8), Int(8, 16), Int(8, 24)};
// Alpha leads in this format, so red starts 4 bytes into the pixel; kRGBAFloat has the same size
// but keeps alpha in component 3.
constexpr PixelLayout kARGBFloat = {0, 1, 0, 16, kNone, Comp(0), Comp(1), Comp(2), Comp(3)};
constexpr PixelLayout kRGB565 = {1, 0, 0, 2, kNone, kNone, Int(5, 11), Int(6, 5), Int(5, 0)};
constexpr PixelLayout kBGR24 = {1, 0, 0, 3, kNone, kNone, Int(8, 16), Int(8, 8), Int(8, 0)};
constexpr PixelLayout kRGBA4444 = {1, 0, 0, 2, kNone, Int(4, 0), Int(4, 12), Int(4, 8), Int(4, 4)};
constexpr PixelLayout kBGRA32 = {1, 0, 0, 4, kNone, Int(8, 24), Int(8, 16), Int(8, 8), Int(8, 0)};
constexpr PixelLayout kRHalf = {0, 0, 1, 2, kNone, kNone, Comp(0), kNone, kNone};
constexpr PixelLayout kRGHalf = {0, 0, 1, 4, kNone, kNone, Comp(0), Comp(1), kNone};
constexpr PixelLayout kRGBAHalf = {0, 0, 1, 8, kNone, Comp(3), Comp(0), Comp(1), Comp(2)};
constexpr PixelLayout kRFloat = {0, 1, 0, 4, kNone, kNone, Comp(0), kNone, kNone};
constexpr PixelLayout kRGFloat = {0, 1, 0, 8, kNone, kNone, Comp(0), Comp(1), kNone};
constexpr PixelLayout kRGBAFloat = {0, 1, 0, 16, kNone, Comp(3), Comp(0), Comp(1), Comp(2)};
constexpr PixelLayout kRGBFloat = {0, 1, 0, 12, kNone, kNone, Comp(0), Comp(1), Comp(2)};
constexpr PixelLayout kABGR32 = {1, 0, 0, 4, kNone, Int(8, 0), Int(8, 24), Int(8, 16), Int(8, 8)};
} // namespace

const PixelLayout* GetPixelLayout(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        return &kAlpha8;
    case kTexFormatARGB4444:
        return &kARGB4444;
    case kTexFormatRGB24:
        return &kRGB24;
    case kTexFormatRGBA32:
        return &kRGBA32;
    case kTexFormatARGB32:
        return &kARGB32;
    case kTexFormatARGBFloat:
        return &kARGBFloat;
    case kTexFormatRGB565:
        return &kRGB565;
    case kTexFormatBGR24:
        return &kBGR24;
    case kTexFormatRGBA4444:
        return &kRGBA4444;
    case kTexFormatBGRA32:
        return &kBGRA32;
    case kTexFormatRHalf:
        return &kRHalf;
    case kTexFormatRGHalf:
        return &kRGHalf;
    case kTexFormatRGBAHalf:
        return &kRGBAHalf;
    case kTexFormatRFloat:
        return &kRFloat;
    case kTexFormatRGFloat:
        return &kRGFloat;
    case kTexFormatRGBAFloat:
        return &kRGBAFloat;
    case kTexFormatRGBFloat:
        return &kRGBFloat;
    case kTexFormatABGR32:
        return &kABGR32;
    // The fallback keeps the result non-null, but the pointer alone does not tell an unknown
    // format from RGBA32.
    default:
        return &kRGBA32;
    }
}
} // namespace Nuvra
