// The managed classes of the dash's decoy and of the dash upgrades.

#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/Dash/LootDropper.h"

#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// Finds the look of a bursting decoy. LootDropper::ConfigureBurst passes the selected character's
// index, or 0 when there is no registry, and puts the result on the decoy's renderers. A null
// result is a normal answer there: the decoy then keeps the materials it already has.
NuvraEngine::Material* Game::DecoyBurstUpgrade::GetMaterial(int32_t characterIndex)
{
    // The list is tested before its count is read, so the order of the three tests matters. With 3
    // entries the indices 0 to 2 pass, while -1 and 3 give null.
    if (materials == nullptr || characterIndex < 0 || characterIndex >= materials->GetCount())
        return nullptr;
    // The entry is returned as it is stored, so an empty slot also comes back as null;
    // ConfigureBurst tests the result before using it.
    return (*materials)[characterIndex];
}

// The flags separate authored values from running state: public fields hold the settings, while
// those marked kFieldNotSerialized are filled in during play. In LootDropper, the Configure
// methods copy the lifetime, burst and bonus values from the upgrades, and dropsPerHit is public
// but is overwritten by ConfigureAura. dropCap and dropSoundThreshold are not set by those
// methods, so they keep the decoy's own values. DropLoot has to keep its name and its empty
// parameter list, because ConfigureGuard looks it up by that string to build the guard's handler;
// a rename must change both places.
VORPEX_BEGIN_CLASS(Game::LootDropper, "Game", "LootDropper", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(lifetime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(age, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(blocksProjectiles, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(guardObject, kFieldPublic)
    VORPEX_FIELD(appearEffect, kFieldPublic)
    VORPEX_FIELD(burstAppearEffect, kFieldPublic)
    VORPEX_FIELD(burstEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(explodes, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstDamage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstFlagA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstRef, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstFlagB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstFlagC, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unregistered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusDropChance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusDropCap, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bonusDropCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropsPerHit, kFieldPublic)
    VORPEX_FIELD(dropCap, kFieldPublic)
    VORPEX_FIELD(dropCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(burstKills, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(useRecord, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dropSoundThreshold, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Expire)
    VORPEX_METHOD(DropLoot)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DashMissilesUpgrade, "Game", "DashMissilesUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(missilePrefab, kFieldPublic)
    VORPEX_FIELD(maxJitter, kFieldPublic)
    VORPEX_FIELD(searchRange, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ExtraMissilesUpgrade, "Game", "ExtraMissilesUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(spacing, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DashFrenzyUpgrade, "Game", "DashFrenzyUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(frenzyPrefab, kFieldPublic)
    VORPEX_FIELD(liveFrenzy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(triggerCounter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(baseDuration, kFieldPublic)
    VORPEX_FIELD(extraSeconds, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DashDecoyUpgrade, "Game", "DashDecoyUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(decoyPrefab, kFieldPublic)
    VORPEX_FIELD(lifetime, kFieldPublic)
    VORPEX_FIELD(blocksProjectiles, kFieldPublic)
    VORPEX_FIELD(liveDecoy, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DecoyBurstUpgrade, "Game", "DecoyBurstUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(flagA, kFieldPublic)
    VORPEX_FIELD(flagB, kFieldPublic)
    VORPEX_FIELD(flagC, kFieldPublic)
    VORPEX_FIELD(storedRef, kFieldPublic)
    VORPEX_FIELD(materials, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DecoyAuraUpgrade, "Game", "DecoyAuraUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(perHit, kFieldPublic)
    VORPEX_FIELD(bonusChance, kFieldPublic)
    VORPEX_FIELD(bonusCap, kFieldPublic)
    VORPEX_FIELD(attachedPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LeapUpgrade, "Game", "LeapUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(slamFlagA, kFieldPublic)
    VORPEX_FIELD(slamFlagB, kFieldPublic)
    VORPEX_FIELD(slamFlagC, kFieldPublic)
    VORPEX_FIELD(slamHitEffect, kFieldPublic)
    VORPEX_FIELD(vanishEffect, kFieldPublic)
    VORPEX_FIELD(slamEffect, kFieldPublic)
    VORPEX_FIELD(dashTrail, kFieldPublic)
    VORPEX_FIELD(slamRadius, kFieldPublic)
    VORPEX_FIELD(slamDamage, kFieldPublic)
    VORPEX_FIELD(leapHeight, kFieldPublic)
    VORPEX_FIELD(fallSpeed, kFieldPublic)
    VORPEX_FIELD(sweepRadius, kFieldPublic)
    VORPEX_FIELD(sweepValue, kFieldPublic)
    VORPEX_FIELD(wasHidden, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SlamExtraUpgrade, "Game", "SlamExtraUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(effectPrefab, kFieldPublic)
    VORPEX_FIELD(hitEffect, kFieldPublic)
    VORPEX_FIELD(extraDamage, kFieldPublic)
    VORPEX_FIELD(damageBonus, kFieldPublic)
    VORPEX_FIELD(bonusTime, kFieldPublic)
    VORPEX_FIELD(speedBonus, kFieldPublic)
    VORPEX_FIELD(charged, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
