#pragma once
// TransformScaleBits: how a transform's scale bends what it draws, in three
// bits, so renderers and the matrix code can skip work for the common case
// of no scale at all.
//
//   ClassifyLocalScale(Vector3f(2, 2, 2));     // kTransformScaleUniform
//   ClassifyLocalScale(Vector3f(-1, 1, 1));    // kTransformScaleNonUniform | kTransformScaleOddNegative
//
// A transform's own bits are always 0, 1, 2 or 6. Along a chain the bits are
// ORed, except that the odd-negative bit is the parity of the chain and a
// non-uniform scale hides a uniform one (Transform::CombineTransformType).

#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
using TransformScaleBits = uint8_t;

constexpr TransformScaleBits kTransformScaleNone = 0;
// Uniform scale other than 1.
constexpr TransformScaleBits kTransformScaleUniform = 1;
constexpr TransformScaleBits kTransformScaleNonUniform = 2;
// An odd number of negative scale factors: the handedness flips.
constexpr TransformScaleBits kTransformScaleOddNegative = 4;
constexpr TransformScaleBits kTransformScaleAnyScale = kTransformScaleUniform | kTransformScaleNonUniform;

// Two scale components closer than this count as equal; a uniform scale
// closer than this to 1 counts as none.
constexpr float kTransformScaleEpsilon = 1e-4f;

// The own bits of a local scale. A uniform negative scale is classed as
// non-uniform with odd parity, so the matrix code takes the general path.
inline TransformScaleBits ClassifyLocalScale(const Vector3f& s)
{
    if (std::fabs(s.x - s.y) > kTransformScaleEpsilon || std::fabs(s.y - s.z) > kTransformScaleEpsilon)
    {
        return s.x * s.y * s.z < 0.0f ? kTransformScaleNonUniform | kTransformScaleOddNegative
                                      : kTransformScaleNonUniform;
    }
    if (std::fabs(s.x - 1.0f) <= kTransformScaleEpsilon)
        return kTransformScaleNone;
    return s.x < 0.0f ? kTransformScaleNonUniform | kTransformScaleOddNegative : kTransformScaleUniform;
}
} // namespace Nuvra
