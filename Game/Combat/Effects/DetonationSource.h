#pragma once
// DetonationSource: what a fuse reads from the skill that lit it when it
// explodes: the explosion's hit, prefab and radius for the skill's level,
// and the burn and stun it adds from their levels on. The skill that aims
// and lights fuses grows this class.

#include "Game/Combat/HitData.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DetonationSource : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DetonationSource, NuvraEngine::ScriptBehaviour)
public:
    HitData GetDetonationHit() { return detonationHit; }
    HitData GetBurnHit() { return burnHit; }
    // Levels up to 2 use the first prefab, later ones the second.
    NuvraEngine::GameObject* GetExplosionPrefab() { return level > 2 ? explosionPrefabLevel3 : explosionPrefab; }
    // Levels above 3 count as 3; level 1 below.
    float GetExplosionRadius();

    int32_t level;
    NuvraEngine::GameObject* explosionPrefab;
    NuvraEngine::GameObject* explosionPrefabLevel3;
    NuvraEngine::GameObject* burnPrefab;
    float explosionRadiusLevel1;
    float explosionRadiusLevel2;
    float explosionRadiusLevel3;
    HitData detonationHit;
    HitData burnHit;
    int32_t burnLevel;
    float burnInterval;
    float burnDuration;
    int32_t stunLevel;
    float stunDuration;
    bool detonateDead;
};
} // namespace Game
