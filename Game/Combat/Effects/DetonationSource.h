#pragma once
// DetonationSource: the skill that marks the enemy nearest to the aim point
// with a fuse, and what that fuse reads from it when it explodes: the
// explosion's hit, prefab and radius for the skill's level, and the burn and
// stun it adds from their levels on. Each cast names its fuse apart, so one
// enemy can carry several at once.
//
//   skill->UpdateCast();   // once aimed: Use() marks the nearest enemy or shows the miss marker

#include "Game/Combat/HitData.h"
#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyCharacter;

class DetonationSource : public LeveledUpgrade
{
    VORPEX_CLASS(DetonationSource, LeveledUpgrade)
public:
    void ManagedConstructor() override;
    void Use() override;

    // Lights this cast's fuse and its stacked icon on the enemy.
    void Mark(EnemyCharacter* enemy);

    HitData GetDetonationHit();
    float GetDetonationDamage();
    HitData GetBurnHit();
    float GetBurnDamage();
    // Levels up to 2 use the first prefab, later ones the second.
    NuvraEngine::GameObject* GetExplosionPrefab() { return level > 2 ? explosionPrefabLevel3 : explosionPrefab; }
    NuvraEngine::GameObject* GetFuseIconPrefab() { return level >= 3 ? fuseIconPrefabLevel3 : fuseIconPrefab; }
    // Levels above 3 count as 3; level 1 and below the first value.
    float GetExplosionRadius();

    // --- Tuning, in stored order -------------------------------------------
    NuvraEngine::GameObject* explosionPrefab;
    NuvraEngine::GameObject* explosionPrefabLevel3;
    NuvraEngine::GameObject* fuseIconPrefab;
    NuvraEngine::GameObject* fuseIconPrefabLevel3;
    NuvraEngine::GameObject* burnPrefab;
    NuvraEngine::GameObject* missMarkerPrefab;
    // Reach of the search (added to each enemy's radius), and the miss
    // marker's scale.
    float searchRadius;
    float missMarkerLifetime;
    float fuseDuration;
    int32_t detonationDamageLevel1;
    int32_t detonationDamageLevel2;
    int32_t detonationDamageLevel3;
    int32_t burnLevel;
    float burnDuration;
    float burnDamage;
    float burnInterval;
    int32_t stunLevel;
    float stunDuration;
    // The explosion's push-back, in place of the skill's own.
    PushbackSettings* detonationPushback;
    float explosionRadiusLevel1;
    float explosionRadiusLevel2;
    float explosionRadiusLevel3;
    bool detonateDead;

    // Run time: raised at every cast, it keeps each cast's effect names apart.
    int32_t castCount;
};
} // namespace Game
