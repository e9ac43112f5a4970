#pragma once
// The pickup spawner as the game core reaches it: drops, item pickups and
// upgrade pickups placed at a point. The spawner itself comes with the
// pickups; until then each request goes to the progression services
// (nothing is spawned by default, recorded in tests).
//
//   PickupSpawner::SpawnDrop(5, 0, 20, 0, 0, point);

#include "Game/Progression/SaveStore.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class LeveledUpgrade;

class PickupSpawner
{
public:
    static void SpawnDrop(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().SpawnDrop(kind, a, b, c, d, at.x, at.y, at.z);
    }
    static void SpawnEnemyDrops(int32_t kind, bool heavy, int32_t effectiveKind, int32_t tier, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().SpawnEnemyDrops(kind, heavy, effectiveKind, tier, at.x, at.y, at.z);
    }
    static void SpawnItemPickup(int32_t kind, bool a, bool b, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().SpawnItemPickup(kind, a, b, at.x, at.y, at.z);
    }
    static void ScatterPickups(int32_t count, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().ScatterPickups(count, at.x, at.y, at.z);
    }
    static void SpawnUpgradePickup(LeveledUpgrade* upgrade, int32_t a, int32_t b, NuvraEngine::Vector3 at)
    {
        GetProgressionServices().SpawnUpgradePickup(upgrade, a, b, at.x, at.y, at.z);
    }
};
} // namespace Game
