#pragma once
// The dash's upgrades with the data values the dash reads from them. They
// sit in the kind-2 collection under their own names; each counts only
// while active.

#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Platform/Vorpex/ManagedList.h"

namespace NuvraEngine
{
class GameObject;
class Material;
}

namespace Game
{
class DashMissilesUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DashMissilesUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* missilePrefab;
    float maxJitter;   // degrees
    float searchRange; // world units
};

class ExtraMissilesUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ExtraMissilesUpgrade, UpgradeEffect)
public:
    int32_t count;
    float spacing; // degrees between two missiles
};

class DashFrenzyUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DashFrenzyUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* frenzyPrefab;
    NuvraEngine::GameObject* liveFrenzy;
    int32_t triggerCounter;
    float baseDuration;
    float extraSeconds; // of the extension add-on
};

class DashDecoyUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DashDecoyUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* decoyPrefab;
    // The decoy's lifetime (also the material's hold) and whether it
    // stops projectiles.
    float lifetime;
    bool blocksProjectiles;
    NuvraEngine::GameObject* liveDecoy;
};

class DecoyBurstUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DecoyBurstUpgrade, UpgradeEffect)
public:
    NuvraEngine::GameObject* effectPrefab;
    float damage;
    float radius;
    bool flagA;
    bool flagB;
    bool flagC;
    System::Object* storedRef;
    // The look of a bursting decoy, one material per character index.
    System::Collections::Generic::List<NuvraEngine::Material*>* materials;

    // None for an index without an entry.
    NuvraEngine::Material* GetMaterial(int32_t characterIndex);
};

class DecoyAuraUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(DecoyAuraUpgrade, UpgradeEffect)
public:
    int32_t perHit;
    float bonusChance;
    int32_t bonusCap;
    NuvraEngine::GameObject* attachedPrefab;
};

class LeapUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(LeapUpgrade, UpgradeEffect)
public:
    bool slamFlagA;
    bool slamFlagB;
    bool slamFlagC;
    NuvraEngine::GameObject* slamHitEffect;
    NuvraEngine::GameObject* vanishEffect;
    NuvraEngine::GameObject* slamEffect;
    NuvraEngine::GameObject* dashTrail;
    float slamRadius;
    int32_t slamDamage;
    float leapHeight;
    float fallSpeed;
    float sweepRadius;
    // Handed to every trigger the leap sweeps over.
    float sweepValue;
    bool wasHidden;
};

class SlamExtraUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SlamExtraUpgrade, UpgradeEffect)
public:
    // The slam charge: the extra grace seconds while active and charged,
    // else 0.
    float GetBonusTime() { return IsActive() && charged ? bonusTime : 0.0f; }
    // The move-speed bonus while active and charged, else 0.
    float GetSpeedBonus() { return IsActive() && charged ? speedBonus : 0.0f; }
    // Changes the charged state only when it differs; the selected
    // player's move speed follows.
    void SetCharged(bool value);

    NuvraEngine::GameObject* effectPrefab;
    NuvraEngine::GameObject* hitEffect;
    int32_t extraDamage;
    float damageBonus;
    float bonusTime;
    float speedBonus;
    bool charged;
};
} // namespace Game
