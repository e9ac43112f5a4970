#pragma once
// Software decoders for ETC1 and ETC2 blocks, used where the device cannot
// sample them. Output is RGBA32 bytes (R, G, B, A), rows of destinationWidth
// pixels; blocks at the right and bottom edges are cut to the destination so
// a 6 x 6 image never writes past its last row or column.
//
//   DecodeETC2RGB(pixels, blocks, 64, 64, 64, 64);   // formats 34 and 45

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Formats 34 (ETC1) and 45 (ETC2 RGB): alpha 255.
void DecodeETC2RGB(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                   int32_t destinationHeight);
// Format 46: punch-through alpha (transparent pixels are four zero bytes).
void DecodeETC2RGBA1(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                     int32_t destinationHeight);
// Format 47: an EAC alpha block before each colour block.
void DecodeETC2RGBA8(uint8_t* output, const uint8_t* data, int32_t width, int32_t height, int32_t destinationWidth,
                     int32_t destinationHeight);

// Bytes of the block data for an image (ceil(w / 4) x ceil(h / 4) blocks).
size_t GetETCDataSize(int32_t width, int32_t height, int32_t bytesPerBlock);
} // namespace Nuvra
