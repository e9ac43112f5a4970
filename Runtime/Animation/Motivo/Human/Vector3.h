#pragma once
// The three-component vector arithmetic of the limb and twist kernels on
// float4 positions and directions; w is ignored and returned as 0.

#include "Runtime/Animation/Motivo/Xform.h"

#include <cmath>

namespace Nuvra::Motivo
{
inline float Dot3(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float Length3(const float4& v)
{
    return std::sqrt(Dot3(v, v));
}

inline float4 Sub3(const float4& a, const float4& b)
{
    return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}

inline float4 Cross3(const float4& a, const float4& b)
{
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
} // namespace Nuvra::Motivo
