#pragma once
// HarvestUpgrade: the upgrade that fires a harvest projectile from the
// player, whose hits make enemies release pickups. It holds the values
// each level gives the projectile, its hit flags and hit effect, and from
// which level on its kills may give the bonus drop.
//
//   HarvestProjectile* shot = upgrade->Fire();

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class HarvestProjectile;

class HarvestUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HarvestUpgrade, UpgradeEffect)
public:
    static constexpr const char* kFireSound = "harvestFire";

    // The projectile's prefab instantiated at the player's variant object
    // with the body's rotation, and configured. None without a prefab, a
    // projectile on it or a player.
    HarvestProjectile* Fire();
    // The level's damage: level 1 and below the first, 3 and above the
    // last.
    int32_t GetLevelDamage();
    float GetBonusChance() { return level < bonusLevel ? 0.0f : bonusChance; }

    int32_t level;
    int32_t levelDamage1;
    int32_t levelDamage2;
    int32_t levelDamage3;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    NuvraEngine::GameObject* hitEffectPrefab;
    float projectileSpeed;
    int32_t hitDrops;
    int32_t killDrops;
    float rewardFactor;
    float rewardFactorLeveling;
    int32_t bonusLevel;
    // Percent.
    float bonusChance;
    NuvraEngine::GameObject* projectilePrefab;
};
} // namespace Game
