#pragma once
// Euler angles to quaternions as the animation runtime evaluates them: the
// half-angle sines and cosines come from one odd polynomial of sin(2 pi x)
// on the argument reduced to a quarter turn, in single precision, so that
// sampled rotations are the same on every machine.
//
//   float4 q = EulerToQuaternion(float4(0, 90, 0, 0), order);   // degrees

#include "Runtime/Animation/Motivo/Float4Record.h"

#include <cstdint>

namespace Nuvra::Motivo
{
// The six rotation orders a clip's Euler curves may name.
constexpr int32_t kEulerOrderCount = 6;

// sin(2 pi turns) and cos(2 pi turns) by the polynomial.
void PolynomialSinCos(float turns, float& sine, float& cosine);
// Angles (x, y, z) in degrees; w is ignored. An order outside 0-5 is taken
// as order 0.
float4 EulerToQuaternion(const float4& degrees, int32_t order);
} // namespace Nuvra::Motivo
