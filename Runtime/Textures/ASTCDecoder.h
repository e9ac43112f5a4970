#pragma once
// ASTC decoding through the platform's ASTC codec: one decompression context
// per block side, made on first use and kept for the process.
//
//   DecodeASTC(rgba, blocks, blockBytes, 6, 100, 100, 100, 100);

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Writes min(height, destinationHeight) rows of min(width, destinationWidth)
// pixels; false when the codec fails or the data is shorter than its blocks.
bool DecodeASTC(uint8_t* output, const uint8_t* data, size_t dataSize, int32_t blockSide, int32_t width,
                int32_t height, int32_t destinationWidth, int32_t destinationHeight);
} // namespace Nuvra
