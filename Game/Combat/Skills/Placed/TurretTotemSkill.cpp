/*
 * Replaces the standing sentry with a new one on each cast and reports each sentry's kills when it
 * despawns. Use ends the previous sentry through totemInstance, loads the launcher's projectile
 * with fresh hit data, then places and initialises the new sentry. The way back is a delegate: the
 * sentry's despawned handler is bound to ReportResult, which sends the analytics record. The
 * getters look up the skill's level when called, so their results follow a level change.
 */
#include "Game/Combat/Skills/Placed/TurretTotemSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Combat/ProjectileBasicData.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Game/World/Upgrades/Sentry.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr int32_t kSkillResultKind = 0;

// In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A bare
// cast would cut 3.9 down to 3.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }
} // namespace

GameObject* TurretTotemSkill::GetTotemPrefab()
{
    // Only levels 2 and 3 take the second prefab; 0, 1 or 4 would all take the first.
    return level == 2 || level == 3 ? totemPrefabLevels23 : totemPrefab;
}

void TurretTotemSkill::Use()
{
    LeveledUpgrade::Use();
    // Must come before totemInstance is overwritten below, or the old sentry could no longer be
    // told to end.
    End();
    const float attack = player->GetAttackMultiplier();
    // The launcher is optional, but one that is set must carry a Projectile; otherwise the cast
    // stops here with a null reference error, before a new sentry is placed.
    if (Obj<GameObject>(launcher))
    {
        Projectile* shot = launcher->GetComponent<Projectile>();
        if (!NuvraEngine::Object::op_Implicit(shot))
            NuvraEngine::RaiseNullObjReference();
        // Damage is rounded after scaling: 10 at a multiplier of 1.25 is 12.5, which becomes 12.
        shot->SetData(ProjectileBasicData(RoundHalfEven(static_cast<float>(launcherDamage) * attack), heavy, bigShake,
                                          knockback, true, false, launcherSpeed, kLauncherLifetime));
    }
    // The position comes from the aim point, the rotation from the player's body.
    GameObject* placed = Place(GetTotemPrefab(), AimPoint(this), player->get_BodyTransform()->get_rotation());
    Sentry* sentry = RequireComponent<Sentry>(placed);
    sentry->Initialise(this);
    // The handler is looked up by its name and its count of one parameter, so renaming
    // ReportResult or changing its parameters means changing this string, this count and the
    // registration at the end of the file.
    sentry->despawned = static_cast<SentryDespawned*>(Nuvra::Vorpex::NewDelegate(
        SentryDespawned::VorpexClass(), this,
        VorpexClass()->FindMethod("ReportResult", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    // Stored once the sentry is initialised and its handler is bound; End uses it to reach this
    // sentry at the next cast.
    totemInstance = placed;
    GameAudioManager::PlaySound(NewString(kPlaceSound));
    placed->set_name(NewString(kInstanceName));
}

void TurretTotemSkill::End()
{
    LeveledUpgrade::End();
    // The sentry may already have gone by itself, in which case the field refers to a destroyed
    // object and no message is sent. The base End has run by then either way.
    if (Obj<GameObject>(totemInstance))
        totemInstance->SendMessage(NewString(kEndMessage), nullptr,
                                   NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

void TurretTotemSkill::ReportResult(Sentry* totem)
{
    AnalyticsEventRecord* record = AnalyticsEventRecord::Create(id, level, kSkillResultKind);
    // A null sentry still produces a record, with a usage value of 0.
    record->usageValue = totem != nullptr ? static_cast<float>(totem->get_KillCount()) : 0.0f;
    record->Send();
}

float TurretTotemSkill::GetFireRange() { return LevelValue(level, fireRangeLevel1, fireRangeLevel2, fireRangeLevel3); }

int32_t TurretTotemSkill::GetVolleyShots()
{
    return LevelValue(level, volleyShotsLevel1, volleyShotsLevel2, volleyShotsLevel3);
}

// The product stays a float: 15 at a multiplier of 1.5 returns 22.5, unlike the launcher's damage,
// which is rounded. The player comes from the registry, not from the skill's own player field.
float TurretTotemSkill::GetTotemDamage()
{
    PlayerCharacter* owner = NuvraEngine::Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetPlayer();
    return static_cast<float>(LevelValue(level, totemDamageLevel1, totemDamageLevel2, totemDamageLevel3)) *
           NuvraEngine::Obj<PlayerCharacter>(owner)->GetAttackMultiplier();
}

float TurretTotemSkill::GetTotemLifetime()
{
    return LevelValue(level, totemLifetimeLevel1, totemLifetimeLevel2, totemLifetimeLevel3);
}
} // namespace Game

// ReportResult is listed so that FindMethod in Use can find it.
VORPEX_BEGIN_CLASS(Game::TurretTotemSkill, "Game", "TurretTotemSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(totemPrefab, kFieldPublic)
    VORPEX_FIELD(totemPrefabLevels23, kFieldPublic)
    VORPEX_FIELD(totemAux, kFieldPublic)
    VORPEX_FIELD(satellitePrefab, kFieldPublic)
    VORPEX_FIELD(launcher, kFieldPublic)
    VORPEX_FIELD(searchReach, kFieldPublic)
    VORPEX_FIELD(fireRangeLevel1, kFieldPublic)
    VORPEX_FIELD(fireRangeLevel2, kFieldPublic)
    VORPEX_FIELD(fireRangeLevel3, kFieldPublic)
    VORPEX_FIELD(fireInterval, kFieldPublic)
    VORPEX_FIELD(volleyShotsLevel1, kFieldPublic)
    VORPEX_FIELD(volleyShotsLevel2, kFieldPublic)
    VORPEX_FIELD(volleyShotsLevel3, kFieldPublic)
    VORPEX_FIELD(shotSpacing, kFieldPublic)
    VORPEX_FIELD(totemValueB, kFieldPublic)
    VORPEX_FIELD(totemDamageLevel1, kFieldPublic)
    VORPEX_FIELD(totemDamageLevel2, kFieldPublic)
    VORPEX_FIELD(totemDamageLevel3, kFieldPublic)
    VORPEX_FIELD(totemValueC, kFieldPublic)
    VORPEX_FIELD(totemLifetimeLevel1, kFieldPublic)
    VORPEX_FIELD(totemLifetimeLevel2, kFieldPublic)
    VORPEX_FIELD(totemLifetimeLevel3, kFieldPublic)
    VORPEX_FIELD(totemStartDelay, kFieldPublic)
    VORPEX_FIELD(satelliteLevel, kFieldPublic)
    VORPEX_FIELD(launcherDamage, kFieldPublic)
    VORPEX_FIELD(launcherSpeed, kFieldPublic)
    VORPEX_FIELD(satelliteCount, kFieldPublic)
    VORPEX_FIELD(totemInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(totemRefA, kFieldPublic)
    VORPEX_FIELD(totemRefB, kFieldPublic)
    VORPEX_FIELD(satelliteProjectile, kFieldPublic)
    VORPEX_FIELD(satelliteFireInterval, kFieldPublic)
    VORPEX_FIELD(satelliteSearchRange, kFieldPublic)
    VORPEX_FIELD(satelliteAngularSpeed, kFieldPublic)
    VORPEX_FIELD(satelliteRadiusGrowth, kFieldPublic)
    VORPEX_FIELD(satelliteMaxRadius, kFieldPublic)
    VORPEX_METHOD(ReportResult)
VORPEX_END_CLASS()
