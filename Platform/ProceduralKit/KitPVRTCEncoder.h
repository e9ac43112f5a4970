#pragma once
// PVRTC 1 encoder, 4 bits per pixel, for the kit's compressed outputs.
// Blocks of 4 x 4 pixels in twiddled order on a grid of at least 2 x 2
// blocks, so an image smaller than 8 x 8 still takes 8 x 8 worth of data.
// Each block's two colours are the channel minimum and maximum around it;
// each pixel then picks the modulation weight that comes closest once the
// colours are blended between neighbouring blocks the way a decoder does.
//
//   std::vector<uint8_t> data(PVRTC4DataSize(64, 64));
//   EncodePVRTC4(rgba, 64, 64, data.data());

#include <cstddef>
#include <cstdint>

namespace Nuvra::ProceduralKit
{
// Bytes of one level; width and height are powers of two.
size_t PVRTC4DataSize(int32_t width, int32_t height);
// rgba: width x height pixels, rows of width x 4 bytes.
void EncodePVRTC4(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* out);
} // namespace Nuvra::ProceduralKit
