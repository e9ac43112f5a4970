#pragma once
// Half floats for pixel data: a rounding float-to-half conversion and the
// exact half-to-float table (every one of the 65,536 bit patterns).
//
//   uint16_t h = FloatToHalf(1.0f);          // 0x3C00, through the exponent table
//   float f = HalfToFloat(h);                // 1.0f
//
// FloatToHalf is the fast conversion the pixel converters use: a zero float
// gives +0, exponents with a table entry take one add, and the rest (tiny,
// huge, infinite and NaN values) go through FloatBitsToHalf, the exact
// rounding conversion.

#include <cstdint>

namespace Nuvra
{
// Rounds half up; -0 gives +0; overflow gives infinity; NaN stays NaN.
uint16_t FloatToHalf(float value);
// The exact conversion of a float's bits: rounds half up, keeps the sign of
// values too small for a half, overflows to infinity, keeps NaNs NaN.
uint16_t FloatBitsToHalf(uint32_t floatBits);
// The 512 half exponent bases by float sign and exponent (bits >> 23); 0
// where the fast conversion defers to FloatBitsToHalf.
const uint16_t* GetFloatExponentTable();

// The 65,536-entry table, built once before first use.
const float* GetHalfToFloatTable();
inline float HalfToFloat(uint16_t half)
{
    return GetHalfToFloatTable()[half];
}
} // namespace Nuvra
