// The hit pipeline: an attack's hit event reaches the target through the
// behaviour, which checks that the strike can land, and hands the player
// the owner's damage (or makes a loot-dropping decoy drop).

#include "Game/Combat/HitData.h"
#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void EnemyBehaviour::OnHitEvent(GameObject* targetObject)
{
    if (IsSelfDestructing() || owner->get_IsDead() || !Obj<GameObject>(targetObject))
        return;
    if (!CanHitTarget(targetObject->get_transform()))
        return;
    DealHit(targetObject);
}

bool EnemyBehaviour::DealHit(GameObject* targetObject)
{
    if (IsSelfDestructing())
        return false;
    if (PlayerCharacter* player = targetObject->GetComponent<PlayerCharacter>(); Obj<PlayerCharacter>(player))
    {
        if (!silentNextHit)
            owner->PlaySound(kHitSound);
        silentNextHit = false;
        // The source text is this object's name and the attacker this
        // object, which is the owner's too.
        return player->TakeHit(GetDamage(), get_gameObject()->get_name(), get_gameObject());
    }
    if (LootDropper* dropper = targetObject->GetComponent<LootDropper>(); Obj<LootDropper>(dropper))
    {
        dropper->DropLoot();
        return true;
    }
    return false;
}

bool EnemyBehaviour::CanHitTarget(NuvraEngine::Transform*)
{
    const std::string kind(Nuvra::Vorpex::StringToUtf8(get_Name()).c_str());
    const std::string enemy(Nuvra::Vorpex::StringToUtf8(owner->get_gameObject()->get_name()).c_str());
    NuvraEngine::Debug::LogWarning(
        Nuvra::Vorpex::NewString(("Behaviour " + kind + " of " + enemy + " has no reach test and deals no hit").c_str()));
    return false;
}

int32_t EnemyBehaviour::GetDamage() { return owner->settings->get_Damage() + owner->get_BonusDamage(); }

bool EnemyBehaviour::IsSelfDestructing()
{
    if (!owner->settings->selfDestructs)
        return false;
    owner->KillSelf();
    return true;
}
} // namespace Game
