/*
 * Clones the projectile prefab at the cast point, lets the clone copy its values from this skill,
 * and hooks OnShotEnded to its end. Control returns through that delegate, which sends one usage
 * record with the damage the shot dealt. The skill keeps no pointer to the shot, so the delegate
 * is the one link back to it.
 */
#include "Game/Combat/Skills/Launched/CastPointShotSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/CastPointProjectile.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
int32_t CastPointShotSkill::Damage()
{
    // Init calls this once per shot, so the player's multiplier counts as it stands at launch.
    return ScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
}

void CastPointShotSkill::Use()
{
    LeveledUpgrade::Use();
    NuvraEngine::GameObject* copy = Place(projectilePrefab, CastPointOf(player)->get_position(),
                                                    player->get_BodyTransform()->get_rotation());
    CastPointProjectile* shot = copy->GetComponent<CastPointProjectile>();
    if (!NuvraEngine::Object::op_Implicit(shot))
    {
        // The clone is destroyed before the raise, because nothing else here would remove it once
        // the cast has failed.
        NuvraEngine::Object::Destroy(copy);
        NuvraEngine::RaiseNullObjReference();
    }
    shot->Init(this);
    // The handler is looked up by its name and its count of one argument. Renaming OnShotEnded
    // means changing this string and the VORPEX_METHOD entry below as well, and the compiler does
    // not check the string. The assignment replaces a handler set earlier instead of adding to it.
    shot->Finished = static_cast<ProjectileFinishedHandler*>(Nuvra::Vorpex::NewDelegate(
        ProjectileFinishedHandler::VorpexClass(), this,
        Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnShotEnded", 1)));
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kCastSound));
}

void CastPointShotSkill::OnShotEnded(Projectile* shot)
{
    AnalyticsEventRecord* usage = AnalyticsEventRecord::ForLeveledUpgrade(this);
    // The total is read from the shot itself, so this must run while the shot object still exists.
    usage->usageValue = shot->get_DamageDealt();
    usage->Send();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CastPointShotSkill, "Game", "CastPointShotSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(shotValueA, kFieldPublic)
    VORPEX_FIELD(shotValueB, kFieldPublic)
    VORPEX_FIELD(shotValueC, kFieldPublic)
    VORPEX_FIELD(shotValueD, kFieldPublic)
    VORPEX_FIELD(bonusLevel, kFieldPublic)
    VORPEX_FIELD(bonusValue, kFieldPublic)
    VORPEX_METHOD(OnShotEnded)
VORPEX_END_CLASS()
