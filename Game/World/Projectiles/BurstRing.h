#pragma once
// The ring of child shots a bursting shell throws: `count` pooled copies of
// `prefab` half a unit out from `centre`, each turned to its yaw. Spread 0
// is an even ring from a random start, 1 a random angle each, 2 a ring
// jittered within each step; any other spread throws every child at yaw 0.
// The random start is drawn before the count is looked at; a count below 1
// throws nothing.
//
//   ThrowBurstRing(childPrefab, Vector3(at.x, burstHeight, at.z), childCount, spreadMode, "Burst Child ");

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
} // namespace NuvraEngine

namespace Game
{
// The yaw in degrees of child `index` of a ring of `count`, from the
// ring's random start `base`; spreads 1 and 2 draw from the engine's random.
float BurstChildYaw(int32_t spread, float base, int32_t count, int32_t index);

// Throws the ring through the effect spawner's pools, naming each child
// `namePrefix` and its index. Nothing without a spawner or a prefab.
void ThrowBurstRing(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 centre, int32_t count, int32_t spread,
                    const char* namePrefix);
} // namespace Game
