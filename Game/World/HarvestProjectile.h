#pragma once
// HarvestProjectile: a projectile whose hits make the struck enemy release
// pickups: a few on every hit it survives, more (with the reward drop and
// a chance of the bonus drop) when the hit kills. Its upgrade's level
// picks the values; the prefab holds the drop counts of its own and the
// effects shown on the enemy.
//
//   shot->Configure(upgrade);    // right after the upgrade placed it

#include "Game/World/Projectiles/Projectile.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class HarvestUpgrade;

class HarvestProjectile : public Projectile
{
    VORPEX_CLASS(HarvestProjectile, Projectile)
public:
    static constexpr const char* kKillSound = "harvestKill";
    static constexpr int32_t kUpgradedLevel = 3;

    void Configure(HarvestUpgrade* upgrade);
    bool HitEnemy(EnemyCharacter* enemy, int32_t damage, float x, float y, float z) override;

    // Placed in the hit record.
    NuvraEngine::GameObject* hitEffectPrefab;
    int32_t hitDropsA;
    int32_t killDropsA;
    float rewardFactor;
    int32_t hitDropsB;
    int32_t killDropsB;
    float rewardFactorLeveling;
    // Percent; 100 or more always, 0 never.
    float bonusDropChance;
    NuvraEngine::GameObject* hitEffect;
    float hitEffectLifetime;
    NuvraEngine::GameObject* killEffect;
    NuvraEngine::GameObject* upgradedKillEffect;
    float killEffectLifetime;
    int32_t level;

private:
    void PlaceEffect(EnemyCharacter* enemy, NuvraEngine::GameObject* prefab, float lifetime);
};
} // namespace Game
