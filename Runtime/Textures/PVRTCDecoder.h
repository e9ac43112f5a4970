#pragma once
// Software decoder for PVRTC 1 data (2 and 4 bits per pixel) into RGBA32
// bytes, for devices that cannot sample it. Blocks lie in twiddled order on a
// grid of at least 2 x 2 blocks; every pixel blends the two colours of the
// four blocks around it and picks between them by its modulation value.
//
//   DecodePVRTC(pixels, data, dataSize, 64, 64, 64, 64, false);   // 4 bits per pixel

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Block grid of an image: 8 x 4 pixels per block in the 2-bit mode, 4 x 4 in
// the 4-bit mode, at least two blocks each way.
void GetPVRTCBlockGrid(int32_t width, int32_t height, bool twoBitMode, int32_t& blocksAcross,
                       int32_t& blocksDown);

// Writes min(width, destinationWidth) x min(height, destinationHeight)
// pixels with rows of destinationWidth x 4 bytes. False, writing nothing,
// when the grid is not a power of two each way or the data is shorter than
// its blocks.
bool DecodePVRTC(uint8_t* output, const uint8_t* data, size_t dataSize, int32_t width, int32_t height,
                 int32_t destinationWidth, int32_t destinationHeight, bool twoBitMode);
} // namespace Nuvra
