#pragma once
// The record "OnAnimatorMoveBuiltin" carries: an animator's root motion for
// one frame. One layout for every receiver (3D and 2D bodies, character
// controllers), so the sender needs to know none of them.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
struct AnimatorMoveRecord
{
    Vector3f m_DeltaPosition;
    Quaternionf m_TargetRotation = Quaternionf::Identity();
    float m_GravityWeight = 0.0f;
    // A receiver that moved the object itself sets it to 1.
    uint8_t m_Handled = 0;
};
} // namespace Nuvra
