#pragma once
// The per-frame built-in shader values: time, its sines and cosines, the
// frame deltas and the colour-space constants, written into the device's
// built-in vectors before a camera renders.
//
//   SetShaderTimeValues(-1.0f);   // the time manager's current time
//   SetShaderTimeValues(2.0f);    // _Time = (0.1, 2, 4, 6)

#include <cstdint>

namespace Nuvra
{
struct BuiltinShaderParamValues;

// Writes the values for a time, frame delta and smoothed delta (each delta
// clamped to [0.005, 0.2]) in a colour space (1 linear, else gamma).
void WriteShaderTimeValues(BuiltinShaderParamValues& values, float time, float deltaTime, float smoothDeltaTime,
                           int32_t colorSpace);

// Into the current device, reading the time manager; a negative time means
// the time manager's current time. Lives with the time manager (player library).
void SetShaderTimeValues(float time);
} // namespace Nuvra
