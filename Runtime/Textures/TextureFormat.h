#pragma once
// TextureFormat: the pixel-format numbers stored in texture files and used by
// the scripting API, and the pure facts about each (bytes per pixel, block
// size, alpha, half or float, compressed or not).
//
//   if (IsCompressedFormat(format)) ...
//   size_t rowBytes = GetRowBytes(width, format);

#include <cstdint>

namespace Nuvra
{
using TextureFormat = int32_t;

enum : TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatAlphaLum16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatYUY2 = 21,
    kTexFormatSizeless22 = 22,
    kTexFormatRGBFloat = 23,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_Signed = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_Signed = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatABGR32 = 1000,
    kTexFormatLuminance8 = 1001,
};

// Bytes of one pixel for the values 0-61; 0 for compressed formats, 22 and
// values that name no format.
int32_t GetBytesPerPixel(TextureFormat format);
inline int32_t GetRowBytes(int32_t width, TextureFormat format)
{
    return width * GetBytesPerPixel(format);
}

bool IsValidTextureFormat(TextureFormat format);
bool IsCompressedFormat(TextureFormat format);
bool HasAlphaChannel(TextureFormat format);
inline bool IsHalfFormat(TextureFormat format)
{
    return format >= 15 && format <= 17;
}
inline bool IsFloatFormat(TextureFormat format)
{
    return format == 6 || format == 18 || format == 19 || format == 20 || format == 23;
}
inline bool IsAnyFloatFormat(TextureFormat format)
{
    return IsHalfFormat(format) || IsFloatFormat(format);
}
int32_t GetFormatBlockSize(TextureFormat format);
int32_t GetFormatMinUploadSize(TextureFormat format);
// Extra bytes a texture's pixel buffer carries after its images: one pixel
// for uncompressed formats, none for compressed ones.
inline int32_t TextureFormatPadding(TextureFormat format)
{
    return IsCompressedFormat(format) ? 0 : GetBytesPerPixel(format);
}
} // namespace Nuvra
