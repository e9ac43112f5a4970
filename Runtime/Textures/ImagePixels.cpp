// Single pixels and blocks of pixels: reading and writing one pixel as a
// 32-bit or four-float colour, and the bounds-checked block access textures
// serve to scripts.
#include "Runtime/Textures/Image.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Textures/HalfFloat.h"
#include "Runtime/Textures/PixelKernels.h"
#include "Runtime/Textures/TextureDecompression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr const char* kUnsupportedRead =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, "
    "Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
constexpr const char* kUnsupportedWrite =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

// The index counts floats, not bytes. Copying through memcpy lets p have any alignment, which
// matters because pixel rows are plain byte arrays.
float LoadFloat(const uint8_t* p, int index)
{
    float v;
    std::memcpy(&v, p + index * 4, 4);
    return v;
}
void StoreFloat(uint8_t* p, int index, float v)
{
    std::memcpy(p + index * 4, &v, 4);
}
// The index counts 16-bit halves, so channel 3 of a four-channel pixel starts at byte 6.
float LoadHalf(const uint8_t* p, int index)
{
    uint16_t h;
    std::memcpy(&h, p + index * 2, 2);
    return HalfToFloat(h);
}
void StoreHalf(uint8_t* p, int index, float v)
{
    const uint16_t h = FloatToHalf(v);
    std::memcpy(p + index * 2, &h, 2);
}
// Builds the word low byte first whatever the machine's own order: bytes 0x34, 0x12 give 0x1234.
// StoreWord16 must keep the same order for packed pixels to survive a round trip.
uint16_t LoadWord16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void StoreWord16(uint8_t* p, uint32_t w)
{
    p[0] = static_cast<uint8_t>(w);
    p[1] = static_cast<uint8_t>(w >> 8);
}
// Maps 0..1 onto the integers 0..max, rounding to nearest. Values outside the range are clamped
// first, so they cannot spill into neighbouring bit fields when PackColorF shifts and joins the
// results. For example, 0.5 with max 15 gives floor(7.5 + 0.5) = 8, and 1.7 gives 15.
uint32_t Quantize(float v, uint32_t max)
{
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::floor(clamped * static_cast<float>(max) + 0.5f));
}
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(Quantize(v, 255));
}

// Names the formats that PackColor32 writes directly as whole bytes. Every format listed here must
// have a case in that switch: PackColorF hands these formats to PackColor32, whose default hands
// the pixel back to PackColorF, so a format missing there would recurse without end.
bool IsByteFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatBGR24:
    case kTexFormatBGRA32:
    case kTexFormatABGR32:
        return true;
    default:
        return false;
    }
}
} // namespace

// Packed 16-bit and float formats are read directly, which keeps float values outside 0..1 intact.
// Byte formats go through UnpackColor32 and are divided by 255. An unsupported format logs an
// error and yields a default colour, so the caller gets no other sign of failure.
ColorRGBA UnpackColorF(const uint8_t* pixel, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatARGB4444:
    {
        // Alpha sits in the top four bits, then red, green and blue. The word 0xF84C has alpha 15,
        // red 8, green 4 and blue 12, so red reads as 8 / 15, about 0.533, and alpha as 1.
        const uint16_t w = LoadWord16(pixel);
        return ColorRGBA(((w >> 8) & 15) / 15.0f, ((w >> 4) & 15) / 15.0f, (w & 15) / 15.0f,
                         (w >> 12) / 15.0f);
    }
    case kTexFormatRGBA4444:
    {
        const uint16_t w = LoadWord16(pixel);
        return ColorRGBA((w >> 12) / 15.0f, ((w >> 8) & 15) / 15.0f, ((w >> 4) & 15) / 15.0f,
                         (w & 15) / 15.0f);
    }
    case kTexFormatRGB565:
    {
        const uint16_t w = LoadWord16(pixel);
        return ColorRGBA((w >> 11) / 31.0f, ((w >> 5) & 63) / 63.0f, (w & 31) / 31.0f, 1.0f);
    }
    case kTexFormatARGBFloat:
        // Alpha is stored first, so the colour channels start at index 1.
        return ColorRGBA(LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3), LoadFloat(pixel, 0));
    case kTexFormatRHalf:
        // Channels that the format does not store read as 1, not 0, here and in the other formats
        // with fewer than four channels.
        return ColorRGBA(LoadHalf(pixel, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGHalf:
        return ColorRGBA(LoadHalf(pixel, 0), LoadHalf(pixel, 1), 1.0f, 1.0f);
    case kTexFormatRGBAHalf:
        return ColorRGBA(LoadHalf(pixel, 0), LoadHalf(pixel, 1), LoadHalf(pixel, 2), LoadHalf(pixel, 3));
    case kTexFormatRFloat:
        return ColorRGBA(LoadFloat(pixel, 0), 1.0f, 1.0f, 1.0f);
    case kTexFormatRGFloat:
        return ColorRGBA(LoadFloat(pixel, 0), LoadFloat(pixel, 1), 1.0f, 1.0f);
    case kTexFormatRGBAFloat:
        return ColorRGBA(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3));
    case kTexFormatRGBFloat:
        return ColorRGBA(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), 1.0f);
    default:
        break;
    }
    // ABGR32 is kept out because UnpackColor32 has no case for it; it goes to the error below,
    // although PackColor32 can write it.
    if (IsByteFormat(format) && format != kTexFormatABGR32)
    {
        const ColorRGBA32 c = UnpackColor32(pixel, format);
        return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    ErrorString(kUnsupportedRead);
    return ColorRGBA();
}

// The 32-bit counterpart of UnpackColorF. Byte and packed formats are expanded with integer
// arithmetic; float formats are read as floats and then clamped and rounded to bytes, so anything
// above 1 becomes 255.
ColorRGBA32 UnpackColor32(const uint8_t* pixel, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        // Alpha-only pixels read as white, leaving the stored byte as the alpha.
        return ColorRGBA32(255, 255, 255, pixel[0]);
    case kTexFormatRGB24:
        return ColorRGBA32(pixel[0], pixel[1], pixel[2], 255);
    case kTexFormatRGBA32:
        return ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]);
    case kTexFormatARGB32:
        return ColorRGBA32(pixel[1], pixel[2], pixel[3], pixel[0]);
    case kTexFormatBGR24:
        return ColorRGBA32(pixel[2], pixel[1], pixel[0], 255);
    case kTexFormatBGRA32:
        return ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]);
    case kTexFormatARGB4444:
    {
        const uint16_t w = LoadWord16(pixel);
        // Multiplying by 17 stretches 0..15 exactly over 0..255, since 15 * 17 = 255. For the word
        // 0xF84C, red is 8 * 17 = 136, green 68, blue 204 and alpha 255.
        return ColorRGBA32(((w >> 8) & 15) * 17, ((w >> 4) & 15) * 17, (w & 15) * 17, (w >> 12) * 17);
    }
    case kTexFormatRGBA4444:
    {
        const uint16_t w = LoadWord16(pixel);
        return ColorRGBA32((w >> 12) * 17, ((w >> 8) & 15) * 17, ((w >> 4) & 15) * 17, (w & 15) * 17);
    }
    case kTexFormatRGB565:
    {
        const uint16_t w = LoadWord16(pixel);
        const uint32_t r = w >> 11, g = (w >> 5) & 63, b = w & 31;
        // The top bits are repeated in the empty low bits so that full intensity reaches 255: red
        // 31 gives 248 | 7 = 255. Red 16 gives 128 | 4 = 132. Green has six bits, so it shifts by
        // 2 and refills from its top two bits.
        return ColorRGBA32(static_cast<uint8_t>((r << 3) | (r >> 2)),
                           static_cast<uint8_t>((g << 2) | (g >> 4)),
                           static_cast<uint8_t>((b << 3) | (b >> 2)), 255);
    }
    default:
        break;
    }
    if (IsAnyFloatFormat(format))
    {
        const ColorRGBA c = UnpackColorF(pixel, format);
        return ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }
    ErrorString(kUnsupportedRead);
    return ColorRGBA32();
}

// The inverse of UnpackColorF. Integer formats clamp to 0..1 and round, while float formats store
// the value without clamping. An unsupported format logs an error and leaves the pixel untouched.
void PackColorF(uint8_t* pixel, const ColorRGBA& c, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatARGB4444:
        // Each channel fits its field because Quantize never returns more than the given maximum.
        StoreWord16(pixel, Quantize(c.a, 15) << 12 | Quantize(c.r, 15) << 8 | Quantize(c.g, 15) << 4 |
                               Quantize(c.b, 15));
        return;
    case kTexFormatRGBA4444:
        StoreWord16(pixel, Quantize(c.r, 15) << 12 | Quantize(c.g, 15) << 8 | Quantize(c.b, 15) << 4 |
                               Quantize(c.a, 15));
        return;
    case kTexFormatRGB565:
        StoreWord16(pixel, Quantize(c.r, 31) << 11 | Quantize(c.g, 63) << 5 | Quantize(c.b, 31));
        return;
    case kTexFormatARGBFloat:
        StoreFloat(pixel, 0, c.a);
        StoreFloat(pixel, 1, c.r);
        StoreFloat(pixel, 2, c.g);
        StoreFloat(pixel, 3, c.b);
        return;
    // Formats with more channels enter higher up and fall through, each case storing one channel
    // and leaving the rest to the cases below. An RGHalf pixel enters at green, writes green and
    // red, and never touches bytes past its own four. The float cases work the same way.
    case kTexFormatRGBAHalf:
        StoreHalf(pixel, 3, c.a);
        StoreHalf(pixel, 2, c.b);
        [[fallthrough]];
    case kTexFormatRGHalf:
        StoreHalf(pixel, 1, c.g);
        [[fallthrough]];
    case kTexFormatRHalf:
        StoreHalf(pixel, 0, c.r);
        return;
    case kTexFormatRGBAFloat:
        StoreFloat(pixel, 3, c.a);
        [[fallthrough]];
    case kTexFormatRGBFloat:
        StoreFloat(pixel, 2, c.b);
        [[fallthrough]];
    case kTexFormatRGFloat:
        StoreFloat(pixel, 1, c.g);
        [[fallthrough]];
    case kTexFormatRFloat:
        StoreFloat(pixel, 0, c.r);
        return;
    default:
        break;
    }
    if (IsByteFormat(format))
    {
        PackColor32(pixel, ColorRGBA32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)), format);
        return;
    }
    ErrorString(kUnsupportedWrite);
}

// Byte formats only reorder the channels, so no precision is lost; formats without alpha drop it,
// and Alpha8 keeps nothing else.
void PackColor32(uint8_t* pixel, ColorRGBA32 c, TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        pixel[0] = c.a;
        return;
    case kTexFormatRGB24:
        pixel[0] = c.r;
        pixel[1] = c.g;
        pixel[2] = c.b;
        return;
    case kTexFormatRGBA32:
        pixel[0] = c.r;
        pixel[1] = c.g;
        pixel[2] = c.b;
        pixel[3] = c.a;
        return;
    case kTexFormatARGB32:
        pixel[0] = c.a;
        pixel[1] = c.r;
        pixel[2] = c.g;
        pixel[3] = c.b;
        return;
    case kTexFormatBGR24:
        pixel[0] = c.b;
        pixel[1] = c.g;
        pixel[2] = c.r;
        return;
    case kTexFormatBGRA32:
        pixel[0] = c.b;
        pixel[1] = c.g;
        pixel[2] = c.r;
        pixel[3] = c.a;
        return;
    case kTexFormatABGR32:
        pixel[0] = c.a;
        pixel[1] = c.b;
        pixel[2] = c.g;
        pixel[3] = c.r;
        return;
    default:
        break;
    }
    // The remaining formats are packed from floats. RGB565 red survives the round trip: 16 unpacks
    // to 132, and 132 / 255 * 31 is about 16.05, which rounds back to 16.
    PackColorF(pixel, ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f), format);
}

// Writes one pixel and brings coordinates outside the image back into it, by clamping to the edge
// or by wrapping. An image without pixels is left alone with no error.
void SetImagePixel(ImageRef& image, int32_t x, int32_t y, bool clamp, const ColorRGBA& color)
{
    if (!image.HasPixels())
        return;
    auto place = [clamp](int32_t v, int32_t size)
    {
        // An empty side would make the remainder below divide by zero.
        if (size <= 0)
            return 0;
        if (clamp)
            return std::clamp(v, 0, size - 1);
        // The remainder takes the sign of v, so negatives need one more step: with size 8, -1 % 8
        // is -1 and becomes 7, while 9 becomes 1.
        const int32_t wrapped = v % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    };
    x = place(x, image.GetWidth());
    y = place(y, image.GetHeight());
    PackColorF(image.GetRowPtr(y) + size_t(x) * GetKernelBytesPerPixel(image.GetFormat()), color,
               image.GetFormat());
}

// Writes a block of colours, given row by row without gaps, into an image whose rows are also
// packed without padding. All checks come before the first write, so a rejected call changes
// nothing. Surplus colours are ignored.
void SetImagePixels(uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format, int32_t x,
                    int32_t y, int32_t blockWidth, int32_t blockHeight, int32_t colorCount,
                    const ColorRGBA* colors)
{
    if (IsCompressedFormat(format))
    {
        ErrorString(kUnsupportedWrite);
        return;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return;
    }
    // Widened to 64 bits because the product can overflow: 65536 * 65536 would not fit in 32.
    if (int64_t(colorCount) < int64_t(blockWidth) * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return;
    }
    // The sum is widened so that a huge x cannot wrap round and pass. In an image 8 wide, x = 6
    // with a block of 3 gives 9 > 8 and is rejected.
    if (x < 0 || y < 0 || int64_t(x) + blockWidth > imageWidth || int64_t(y) + blockHeight > imageHeight)
    {
        ErrorString("Texture rectangle is out of bounds");
        return;
    }
    // This list is narrower than what PackColorF can write: ARGB4444 and BGRA32, for instance, are
    // refused here.
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
        break;
    default:
        ErrorString(kUnsupportedWrite);
        return;
    }
    // Checked last, so bad arguments are still reported when there is no memory to write to.
    if (pixels == nullptr)
        return;
    const int32_t bpp = GetBytesPerPixel(format);
    for (int32_t row = 0; row < blockHeight; ++row)
    {
        // Rows are imageWidth pixels apart. For an 8-wide RGB24 image, x = 2 and y = 1 start at
        // byte (8 + 2) * 3 = 30.
        uint8_t* out = pixels + (size_t(y + row) * imageWidth + x) * bpp;
        for (int32_t column = 0; column < blockWidth; ++column)
            PackColorF(out + size_t(column) * bpp, colors[size_t(row) * blockWidth + column], format);
    }
}

namespace
{
// Checks a block against the image; logs the last applicable bounds text.
bool CheckReadBlock(int32_t imageWidth, int32_t imageHeight, int32_t x, int32_t y, int32_t blockWidth,
                    int32_t blockHeight)
{
    // Reported alone, because the bounds tests below assume a positive block.
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Each failing test overwrites the text of the one before, so just one message is logged. A
    // 4x4 block at x = -1, y = 9 in an 8x8 image logs "9 + 4 > 8", not the negative x. The buffer
    // is read only when some test has filled it.
    char message[255];
    bool failed = false;
    if (x < 0)
    {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
        failed = true;
    }
    if (y < 0)
    {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
        failed = true;
    }
    if (int64_t(x) + blockWidth > imageWidth)
    {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x,
                      blockWidth, imageWidth);
        failed = true;
    }
    if (int64_t(y) + blockHeight > imageHeight)
    {
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y,
                      blockHeight, imageHeight);
        failed = true;
    }
    if (failed)
        ErrorString(message);
    return !failed;
}

// Formats that ReadBlock reads straight from memory. Some that single-pixel reads accept, such as
// ARGB4444 and RFloat, are not among them.
bool IsReadableBlockFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatBGRA32:
    case kTexFormatRGBAHalf:
    case kTexFormatRGBAFloat:
        return true;
    default:
        return false;
    }
}

// Shared by both block readers; Color and unpack decide whether floats or bytes come out. The
// output is filled row by row without gaps, so colors needs room for blockWidth * blockHeight
// entries. On false nothing has been written to it.
template <class Color, class Unpack>
bool ReadBlock(const uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format,
               int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, Color* colors, Unpack unpack)
{
    if (!CheckReadBlock(imageWidth, imageHeight, x, y, blockWidth, blockHeight))
        return false;
    // Missing pixels in a readable format fail quietly. In any other format the call runs on to
    // the unsupported-format error instead.
    if (pixels == nullptr && IsReadableBlockFormat(format))
        return false;
    if (IsCompressedFormat(format) && pixels != nullptr)
    {
        // Compressed levels are read through the CPU decoders: the whole
        // level is decoded once and the block read from that.
        std::vector<uint8_t> decoded(size_t(imageWidth) * size_t(imageHeight) * 4);
        // The nested call uses RGBA32, which is not compressed, so it goes one level deep at most.
        // If decompression fails, control drops to the format check below, which logs the error.
        if (DecompressImage(format, imageWidth, imageHeight, pixels, CalculateImageSize(imageWidth, imageHeight, format),
                            imageWidth, imageHeight, decoded.data()))
            return ReadBlock(decoded.data(), imageWidth, imageHeight, kTexFormatRGBA32, x, y, blockWidth, blockHeight,
                             colors, unpack);
    }
    if (!IsReadableBlockFormat(format))
    {
        ErrorString(kUnsupportedRead);
        return false;
    }
    const int32_t bpp = GetBytesPerPixel(format);
    for (int32_t row = 0; row < blockHeight; ++row)
    {
        // The bounds check has already kept y + row below imageHeight, so the int sum cannot
        // overflow.
        const uint8_t* in = pixels + (size_t(y + row) * imageWidth + x) * bpp;
        for (int32_t column = 0; column < blockWidth; ++column)
            colors[size_t(row) * blockWidth + column] = unpack(in + size_t(column) * bpp, format);
    }
    return true;
}
} // namespace

bool GetImagePixels(const uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format,
                    int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ColorRGBA* colors)
{
    return ReadBlock(pixels, imageWidth, imageHeight, format, x, y, blockWidth, blockHeight, colors,
                     UnpackColorF);
}

bool GetImagePixels32(const uint8_t* pixels, int32_t imageWidth, int32_t imageHeight, TextureFormat format,
                      int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, ColorRGBA32* colors)
{
    // RGBA32 rows are already 32-bit colours: copied a row at a time.
    static_assert(sizeof(ColorRGBA32) == 4);
    // Besides the size, the copy relies on ColorRGBA32 holding r, g, b, a in that order in memory.
    // Null pixels skip this path and are turned down by ReadBlock.
    if (format == kTexFormatRGBA32 && pixels != nullptr)
    {
        // Needed here because the direct copy bypasses the check inside ReadBlock.
        if (!CheckReadBlock(imageWidth, imageHeight, x, y, blockWidth, blockHeight))
            return false;
        for (int32_t row = 0; row < blockHeight; ++row)
            std::memcpy(colors + size_t(row) * blockWidth, pixels + (size_t(y + row) * imageWidth + x) * 4,
                        size_t(blockWidth) * 4);
        return true;
    }
    return ReadBlock(pixels, imageWidth, imageHeight, format, x, y, blockWidth, blockHeight, colors,
                     UnpackColor32);
}
} // namespace Nuvra
