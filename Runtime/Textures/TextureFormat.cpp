#include "Runtime/Textures/TextureFormat.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kBytesPerPixel[62] = {
    0,  1, 2, 3,  4, 4, 16, 2, 3, 2, // 0-9
    0,  0, 0, 2,  4, 2, 4,  8, 4, 8, // 10-19
    16, 2, 0, 12, 0, 0, 0,  0, 0, 0, // 20-29
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 30-39
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 40-49
    0,  0, 0, 0,  0, 0, 0,  0, 0, 0, // 50-59
    0,  0,                           // 60-61
};
} // namespace

int32_t GetBytesPerPixel(TextureFormat format)
{
    if (format < 0 || format > 61)
        return 0;
    return kBytesPerPixel[format];
}

bool IsValidTextureFormat(TextureFormat format)
{
    return (format >= 1 && format <= 22) || (format >= 30 && format <= 36) || (format >= 41 && format <= 61);
}

bool IsCompressedFormat(TextureFormat format)
{
    return (format >= 10 && format <= 12) || (format >= 28 && format <= 36) || (format >= 41 && format <= 59);
}

bool HasAlphaChannel(TextureFormat format)
{
    switch (format)
    {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 17:
    case 20:
    case 31:
    case 33:
    case 36:
    case 46:
    case 47:
        return true;
    default:
        return format >= 54 && format <= 59;
    }
}

int32_t GetFormatBlockSize(TextureFormat format)
{
    if ((format >= 10 && format <= 12) || (format >= 34 && format <= 36) || (format >= 41 && format <= 47))
        return 4;
    // ASTC blocks are square with the side given by the format.
    static constexpr int32_t kASTCSides[6] = {4, 5, 6, 8, 10, 12};
    if (format >= 48 && format <= 59)
        return kASTCSides[(format - 48) % 6];
    return 1;
}

int32_t GetFormatMinUploadSize(TextureFormat format)
{
    if (format == 30 || format == 31)
        return 16;
    if (format == 32 || format == 33)
        return 8;
    return GetFormatBlockSize(format);
}
} // namespace Nuvra
