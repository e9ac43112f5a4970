#pragma once
// One obstacle along a probing line: how far its hit point lies from the
// point the caller measures from, the point and the collider. Lists of
// them sort nearest first.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <span>

namespace NuvraEngine
{
class Collider;
}

namespace Game
{
struct RayHitData
{
    VORPEX_VALUE_TYPE(RayHitData)
    float distance;
    NuvraEngine::Vector3 point;
    NuvraEngine::Collider* collider;

    int32_t CompareTo(RayHitData other) const
    {
        return distance < other.distance ? -1 : (other.distance < distance ? 1 : 0);
    }
};

// Whether a probing line keeps another hit of this collider: a wall counts
// once however often the line crosses it, anything else at every crossing.
inline bool KeepsRayHit(std::span<const RayHitData> kept, NuvraEngine::Collider* collider, bool wall)
{
    if (!wall)
        return true;
    for (const RayHitData& entry : kept)
        if (entry.collider == collider)
            return false;
    return true;
}
} // namespace Game
