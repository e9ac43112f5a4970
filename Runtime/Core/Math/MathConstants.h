#pragma once
// Float constants shared by the math library. Angles are radians everywhere
// except the field of view handed to Matrix4x4f::SetPerspective.

namespace Nuvra
{
constexpr float kPI = 3.14159265358979323846f;
constexpr float kTwoPI = 6.2831855f; // 2π rounded to float
constexpr float kDegToRad = kPI / 180.0f;
constexpr float kRadToDeg = 180.0f / kPI;
} // namespace Nuvra
