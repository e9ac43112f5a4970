#pragma once
// Clips for the video player's tests, made with the project's own writer.

#include "Kits/Video/Clip/ClipWriter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Nuvra::Video
{
using FramePixels = std::vector<uint8_t>;

// frameCount frames of width x height from frameAt(index).
dynamic_array<uint8_t> MakeClip(uint32_t width, uint32_t height, uint32_t rate, uint32_t keyInterval,
                                const std::vector<FramePixels>& frames);
// The generated test pattern, one frame per index.
std::vector<FramePixels> PatternFrames(uint32_t width, uint32_t height, uint32_t frameCount);
} // namespace Nuvra::Video
