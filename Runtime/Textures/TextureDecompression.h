#pragma once
// Fallback decompression of GPU-compressed texture data that the running
// device cannot sample: the support test, the warning printed once per
// upload, and the dispatcher to the PVRTC, ETC and ASTC decoders. DXT, ATC,
// EAC and Crunch data have no decoder here and are refused.
//
//   if (IsCompressedFormatUnsupported(format))
//   {
//       PrintDecompressionWarning(format);
//       ok = DecompressImage(format, w, h, blocks, blockBytes, w, h, rgba);
//   }

#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// True for a compressed format the device's capabilities do not list.
bool IsCompressedFormatUnsupported(TextureFormat format);
void PrintDecompressionWarning(TextureFormat format);

// Decodes one level of width x height pixels into RGBA32 bytes with rows of
// destinationWidth x 4 bytes, writing only inside destinationWidth x
// destinationHeight. False, writing nothing, for formats without a decoder
// and for source data shorter than the level's blocks.
bool DecompressImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source, size_t sourceSize,
                     int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);

// Side of the square ASTC block of formats 48-59; 0 for other formats.
int32_t GetASTCBlockSide(TextureFormat format);
} // namespace Nuvra
