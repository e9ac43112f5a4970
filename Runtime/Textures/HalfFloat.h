#pragma once
// Half floats for pixel data: a rounding float-to-half conversion and the
// exact half-to-float table (every one of the 65,536 bit patterns).
//
//   uint16_t h = FloatToHalf(1.0f);          // 0x3C00
//   float f = HalfToFloat(h);                // 1.0f

#include <cstdint>

namespace Nuvra
{
// Rounds half up; -0 gives +0; overflow gives infinity; NaN stays NaN.
uint16_t FloatToHalf(float value);

// The 65,536-entry table, built once before first use.
const float* GetHalfToFloatTable();
inline float HalfToFloat(uint16_t half)
{
    return GetHalfToFloatTable()[half];
}
} // namespace Nuvra
