#pragma once
// Generated test-pattern frames for placeholder cut-scenes and tests:
// colour bars that move one step a frame under a band that shows the frame
// number as binary cells (white: 1, black: 0; most significant bit left),
// readable back from any copy of the picture that keeps its proportions.
//
//   DrawTestPatternFrame(frame, width, height, rgba);
//   ReadTestPatternCounter(rgba, width, height) == frame;

#include <cstdint>

namespace Nuvra::Video
{
constexpr uint32_t kPatternCounterBits = 12;

// rgba: width x height x 4 bytes, rows top-down. width at least
// kPatternCounterBits, height at least 4.
void DrawTestPatternFrame(uint32_t frame, uint32_t width, uint32_t height, uint8_t* rgba);
// The frame number the counter band shows; -1 when a cell is neither
// clearly white nor clearly black (not a pattern frame).
int32_t ReadTestPatternCounter(const uint8_t* rgba, uint32_t width, uint32_t height);
} // namespace Nuvra::Video
