#pragma once
// The upgrades that put objects into the world while they are owned: the
// throw (a weapon thrown at the nearest enemy in reach, every interval of
// player time) with its four add-ons (freeze, slow, chain, burn) whose
// records the weapon reads; the damage zone left under the player (a new
// one once the last has gone); and the marking, which marks the nearest
// unmarked enemy with its periodic effect and flies a marker above it.
// The zone and the marking have a level (1 to 3) picking their per-level
// values.
//
//   upgrade->OnUpdate(player);        // from the collection, while owned

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class DamageZone;
class TargetMarker;
class ThrownWeapon;

class ThrowUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ThrowUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* owner) override;
    // A weapon thrown from the player's body to the point, with every owned
    // add-on configured; none without a weapon prefab.
    ThrownWeapon* Throw(PlayerCharacter* owner, NuvraEngine::Vector3 point);

    int32_t damage;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    System::Object* hitReference;
    NuvraEngine::GameObject* hitEffect;
    NuvraEngine::GameObject* weaponPrefab;
    // Seconds of player time between throws, and how far an enemy may be.
    float throwInterval;
    float throwRange;
    float timer;
};

class ThrowFreezeUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ThrowFreezeUpgrade, UpgradeEffect)
public:
    int32_t extraDamage;
    float freezeDuration;
};

class ThrowSlowUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ThrowSlowUpgrade, UpgradeEffect)
public:
    int32_t extraDamage;
    float slowStrength;
    float slowDuration;
};

class ThrowChainUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ThrowChainUpgrade, UpgradeEffect)
public:
    float chainRadius;
    float chainDuration;
    NuvraEngine::GameObject* chainPrefab;
    NuvraEngine::GameObject* chainAttachedPrefab;
};

class ThrowBurnUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ThrowBurnUpgrade, UpgradeEffect)
public:
    int32_t extraDamage;
    float burnDamage;
    bool hitFlagA;
    bool hitFlagB;
    NuvraEngine::GameObject* burnPrefab;
    float burnInterval;
    float burnDuration;
};

class ZoneUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ZoneUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* owner) override;
    // A zone at the player's feet; none without a prefab.
    DamageZone* Place(PlayerCharacter* owner);
    // The level's value (levels outside 1..3 read the nearest).
    float LevelDamage();
    float LevelDuration();
    // The damage the live zone's effects dealt so far (0 without one).
    int32_t GetDamageTotal();

    int32_t level;
    float damageLevel1;
    float damageLevel2;
    float damageLevel3;
    float durationLevel1;
    float durationLevel2;
    float durationLevel3;
    int32_t tickDamage;
    float touchInterval;
    float tickInterval;
    float effectDuration;
    int32_t thresholdLevel;
    NuvraEngine::GameObject* attachPrefab;
    bool hitFlagA;
    bool hitFlagB;
    bool hitFlagC;
    System::Object* hitReference;
    NuvraEngine::GameObject* zonePrefab;
    DamageZone* zone;
};

class MarkingUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(MarkingUpgrade, UpgradeEffect)
public:
    // The periodic effect the marking puts on its enemy, which its marker
    // watches.
    static constexpr const char* kMarkEffectName = "MarkingUpgradeMark";
    static constexpr const char* kHitSource = "MarkingUpgrade";

    void ManagedConstructor() override;
    void OnUpdate(PlayerCharacter* owner) override;
    // Marks the enemy and launches a marker from the player's body; none
    // without a marker prefab.
    TargetMarker* Mark(PlayerCharacter* owner, EnemyCharacter* enemy);
    float get_MarkDuration();

    int32_t level;
    float durationLevel1;
    float durationLevel2;
    float durationLevel3;
    int32_t markDamage;
    float markInterval;
    float markRange;
    float markerSpeed;
    NuvraEngine::GameObject* markerPrefab;
    TargetMarker* marker;
};
} // namespace Game
