/*
 * Launches a shot and keeps it in liveProjectiles until its Finished delegate calls OnShotEnded.
 * Use adds to that list, OnShotEnded replaces it with one that lacks the ended shot, and
 * HasLiveProjectiles only reads its count. A shot that never reports its end would therefore keep
 * counting as live.
 */
#include "Game/Combat/Skills/Launched/PiercingShotSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Launched/LaunchSupport.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/AnalyticsEventRecord.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void PiercingShotSkill::ManagedConstructor()
{
    LeveledUpgrade::ManagedConstructor();
    // A starting value; the field is registered as public, so the prefab or scene data can hold
    // another.
    pierceLevel = 2;
    liveProjectiles = Nuvra::Vorpex::New<ProjectileList>();
}

void PiercingShotSkill::Use()
{
    LeveledUpgrade::Use();
    NuvraEngine::GameObject* copy = Place(projectilePrefab, CastPointOf(player)->get_position(),
                                                    player->get_BodyTransform()->get_rotation());
    Projectile* shot = copy->GetComponent<Projectile>();
    if (!NuvraEngine::Object::op_Implicit(shot))
    {
        NuvraEngine::Object::Destroy(copy);
        NuvraEngine::RaiseNullObjReference();
    }
    // The constructor's list is not relied on here; a null list is replaced before the first Add.
    if (liveProjectiles == nullptr)
        liveProjectiles = Nuvra::Vorpex::New<ProjectileList>();
    // The shot is added only after the component check, so a failed launch leaves no entry behind.
    liveProjectiles->Add(shot);
    // The test is inclusive: with pierceLevel at 2, a level 1 shot does not pierce and a level 2
    // shot does.
    shot->pierce = level >= pierceLevel;
    shot->set_KillStatId(Nuvra::Vorpex::NewString(kKillStatistic));
    const int32_t damage = ScaledDamage(player, LevelValue(level, damageLevel1, damageLevel2, damageLevel3));
    // The lifetime is the clone's own, read from its data before SetData is given the new record;
    // the skill sets only damage, flags and speed.
    shot->SetData(ShotData(this, damage, projectileSpeed, shot->data.lifetime));
    // OnShotEnded is found by name with one argument, so the string, the method and its
    // VORPEX_METHOD entry must change together.
    shot->Finished = static_cast<ProjectileFinishedHandler*>(Nuvra::Vorpex::NewDelegate(
        ProjectileFinishedHandler::VorpexClass(), this,
        Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnShotEnded", 1)));
}

bool PiercingShotSkill::HasLiveProjectiles() { return liveProjectiles != nullptr && liveProjectiles->GetCount() > 0; }

void PiercingShotSkill::OnShotEnded(Projectile* shot)
{
    // The report is sent before the list is looked at, so a null list does not lose it.
    AnalyticsEventRecord* usage = AnalyticsEventRecord::ForLeveledUpgrade(this);
    usage->usageValue = shot->get_DamageDealt();
    usage->Send();
    if (liveProjectiles == nullptr)
        return;
    // A new list without the shot: the list has no removal of its own.
    ProjectileList* rest = Nuvra::Vorpex::New<ProjectileList>();
    // Shots are compared by pointer: from a, b, c with b ended, the new list holds a, c in the
    // same order. Code that still holds the old list keeps seeing b.
    for (int32_t at = 0; at < liveProjectiles->GetCount(); ++at)
        if ((*liveProjectiles)[at] != shot)
            rest->Add((*liveProjectiles)[at]);
    liveProjectiles = rest;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PiercingShotSkill, "Game", "PiercingShotSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(projectilePrefab, kFieldPublic)
    VORPEX_FIELD(projectileSpeed, kFieldPublic)
    VORPEX_FIELD(pierceLevel, kFieldPublic)
    VORPEX_FIELD(damageLevel1, kFieldPublic)
    VORPEX_FIELD(damageLevel2, kFieldPublic)
    VORPEX_FIELD(damageLevel3, kFieldPublic)
    VORPEX_FIELD(liveProjectiles, kFieldPublic)
    VORPEX_METHOD(HasLiveProjectiles)
    VORPEX_METHOD(OnShotEnded)
VORPEX_END_CLASS()
