#pragma once
// NuvraEngine.Mathf: the scripting API's float and integer helpers.
// Trigonometry, powers and logarithms run in double precision and round to
// float; everything else is single precision, one operation at a time in
// the written order (the build forbids contraction into fused operations,
// so results match bit for bit). Conversions to int saturate: above the
// range gives the int maximum, below it the minimum, NaN gives 0.
//
//   float velocity = 0.0f;
//   x = Mathf::SmoothDamp(x, target, velocity, 0.3f, INFINITY, deltaTime);
//   int cell = Mathf::FloorToInt(x / cellSize);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
struct Mathf
{
    VORPEX_VALUE_TYPE(Mathf)

    // The smallest positive normal float (2^-126), taken from FloatLimits
    // when the class is first used.
    static const float Epsilon;

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan2(float y, float x);
    static float Pow(float f, float p);
    static float Log(float f);
    // log(f) / log(p); a zero quotient of either sign is +0.
    static float Log(float f, float p);
    static float Sqrt(float f);

    static float Abs(float f);
    // The int minimum comes back unchanged.
    static int32_t Abs(int32_t value);
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    // Null raises NullReferenceException; empty gives 0; NaN never replaces.
    static float Min(System::ArrayOf<float>* values);
    static float Max(System::ArrayOf<float>* values);

    static float Ceil(float f);
    static float Floor(float f);
    // Halves to even.
    static float Round(float f);
    static int32_t CeilToInt(float f);
    static int32_t FloorToInt(float f);
    static int32_t RoundToInt(float f);
    // 1 for f >= 0 (-0 included), else -1 (NaN included).
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // The lower bound is tested first.
    static float Clamp(float value, float min, float max);
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);
    // NaN stays NaN.
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);
    static bool Approximately(float a, float b);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);
    // No speed limit, over this frame's delta time (Time::get_deltaTime).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime);
    static float Repeat(float t, float length);
    // In (-180, 180] degrees.
    static float DeltaAngle(float current, float target);

    // Internal calls.
    static bool IsPowerOfTwo(int32_t value);
    static int32_t NextPowerOfTwo(int32_t value);
};
VORPEX_MANAGED_NAME(Mathf, "NuvraEngine.Mathf")

// Saturating double-to-int conversion: the int maximum above the range, the
// minimum below it, 0 for NaN (a plain cast is undefined there).
int32_t SaturateToInt(double value);
// Rounding of the widened value with halves to even, as Mathf::Round.
double RoundHalfToEven(double value);
} // namespace NuvraEngine
