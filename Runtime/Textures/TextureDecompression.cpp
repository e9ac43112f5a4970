/*
 * Decodes compressed textures on the CPU for devices that lack their format.
 * IsCompressedFormatUnsupported answers from the device's capability table,
 * PrintDecompressionWarning logs the format's family, and DecompressImage picks a decoder by
 * format number. None of the three calls another, so the caller has to combine them.
 */
#include "Runtime/Textures/TextureDecompression.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/ASTCDecoder.h"
#include "Runtime/Textures/ETCDecoder.h"
#include "Runtime/Textures/PVRTCDecoder.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kASTCFirst = 48;
constexpr int32_t kASTCLast = 59;
constexpr int32_t kASTCSides[6] = {4, 5, 6, 8, 10, 12};
} // namespace

bool IsCompressedFormatUnsupported(TextureFormat format)
{
    // The range test guards the table index below. False therefore covers uncompressed and
    // out-of-range formats as well as supported ones.
    if (!IsCompressedFormat(format) || format < 0 || format >= kTextureFormatCount)
        return false;
    return !GetGraphicsCaps().textureFormatSupported[format];
}

void PrintDecompressionWarning(TextureFormat format)
{
    const char* family = nullptr;
    if (format >= 10 && format <= 12)
        family = "DXT";
    else if (format >= 30 && format <= 33)
        family = "PVRTC";
    else if (format == 34)
        family = "ETC";
    else if (format >= 35 && format <= 36)
        family = "ATC";
    else if (format >= 41 && format <= 44)
        family = "EAC";
    else if (format >= 45 && format <= 47)
        family = "ETC2";
    else if (format >= kASTCFirst && format <= kASTCLast)
        family = "ASTC";
    else if (format >= 28 && format <= 29)
        family = "Crunch";
    if (family != nullptr)
        PrintConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
}

int32_t GetASTCBlockSide(TextureFormat format)
{
    if (format < kASTCFirst || format > kASTCLast)
        return 0;
    // Two runs of six formats share one table of sides: format 55 gives (55 - 48) % 6 = 1, a side
    // of 5.
    return kASTCSides[(format - kASTCFirst) % 6];
}

bool DecompressImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source, size_t sourceSize,
                     int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (width < 0 || height < 0 || destinationWidth < 0 || destinationHeight < 0)
        return false;
    // An empty image succeeds before the null test, so it may come without buffers; negative sizes
    // have already failed.
    if (height == 0 || width == 0)
        return true;
    if (source == nullptr || destination == nullptr)
        return false;
    switch (format)
    {
    case 30:
    case 31:
    case 32:
    case 33:
        return DecodePVRTC(destination, source, sourceSize, width, height, destinationWidth, destinationHeight,
                           format <= 31);
    case 34:
    case 45:
    case 46:
    case 47: {
        const int32_t blockBytes = format == 47 ? 16 : 8;
        // The decoders below are not given the source size, so a short source has to be refused
        // here.
        if (sourceSize < GetETCDataSize(width, height, blockBytes))
            return false;
        // Formats 34 and 45 share the last branch, as an ETC2 RGB decoder also reads ETC1 blocks.
        if (format == 46)
            DecodeETC2RGBA1(destination, source, width, height, destinationWidth, destinationHeight);
        else if (format == 47)
            DecodeETC2RGBA8(destination, source, width, height, destinationWidth, destinationHeight);
        else
            DecodeETC2RGB(destination, source, width, height, destinationWidth, destinationHeight);
        return true;
    }
    default:
        break;
    }
    // A side of 0 means the format is not ASTC. Formats with no decoder here, such as 10 to 12,
    // end in false with the destination unwritten, so callers have to check the result.
    if (const int32_t side = GetASTCBlockSide(format))
        return DecodeASTC(destination, source, sourceSize, side, width, height, destinationWidth, destinationHeight);
    return false;
}
} // namespace Nuvra
