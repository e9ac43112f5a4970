/*
 * Keeps a ring of drones around the player in step with what is owned. OnUpdate and OnRemoved both
 * go through RefreshFormation, which asks WantedCount for the target, trims or spawns entries in
 * Orbiters, and then sets the angles. That list is the shared state: hiding, staggering and
 * spacing all walk it, and spawned drones join it only after they have been given their upgrade
 * and player. SetOrbiterCount is the static way in, reaching the instance through the kind-4
 * collection. Showing and hiding go through two class-wide actions that are cached in static
 * fields.
 */
#include "Game/Progression/Upgrades/DroneUpgrade.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/Shot/ExtraOrbitersUpgrade.h"
#include "Game/Progression/Upgrades/Shot/FollowerAction.h"
#include "Game/Progression/Upgrades/Shot/OrbitingDrone.h"
#include "Game/Progression/Upgrades/Shot/ShotEffectSupport.h"
#include "Game/World/Projectiles/Projectile.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The drones become siblings of the body, not children of it. Without a body they hang on the
// player's own transform. The result is null when the player check fails or the body has no
// parent.
NuvraEngine::Transform* FollowerParent(PlayerCharacter* player)
{
    if (!NuvraEngine::Obj<PlayerCharacter>(player))
        return nullptr;
    NuvraEngine::Transform* body = player->get_BodyTransform();
    return NuvraEngine::Object::op_Implicit(body) ? body->get_parent() : player->get_transform();
}
} // namespace

void DroneUpgrade::ManagedConstructor()
{
    PassiveUpgradeEffect::ManagedConstructor();
    // RefreshFormation returns at once while this list is null, so no drone could be made without
    // it.
    Orbiters = Nuvra::Vorpex::New<DroneList>();
    SearchRange = kDefaultSearchRange;
}

// The count is worked out again instead of being forced to 0: if the extra drones are still owned
// once this upgrade is inactive, WantedCount gives 2 and two drones stay.
void DroneUpgrade::OnRemoved(PlayerCharacter* player)
{
    PassiveUpgradeEffect::OnRemoved(player);
    RefreshFormation(player, -1);
}

// The result is 0, 1, 2 or 3. The extras count on their own, so owning them without this upgrade
// gives 2, and both together give 3.
int32_t DroneUpgrade::WantedCount()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = NuvraEngine::Object::op_Implicit(flow) ? flow->get_CurrentState() : nullptr;
    // A missing flow controller or state counts as a place without drones, so the next refresh
    // with no target removes those that exist.
    if (state == nullptr || state->locationMode == 0)
        return 0;
    Kind4UpgradeCollection* set = ShotUpgrades();
    return (IsActive() ? 1 : 0) + (set != nullptr && IsOwnedEffect(set->ExtraOrbiters) ? 2 : 0);
}

// A target of 0 or more holds for this call only. OnUpdate passes -1, so the next update goes back
// to the wanted count.
void DroneUpgrade::RefreshFormation(PlayerCharacter* player, int32_t target)
{
    if (GameFlowController::IsQuitting || Orbiters == nullptr)
        return;
    if (target < 0)
        target = WantedCount();
    if (Orbiters->GetCount() > target)
    {
        // Drones leave from the front, oldest first: going from 3 to 1 removes the first two and
        // keeps the one added last.
        while (Orbiters->GetCount() > target)
        {
            OrbitingDrone* first = (*Orbiters)[0];
            if (NuvraEngine::Object::op_Implicit(first))
                NuvraEngine::Object::Destroy(first->get_gameObject());
            // The entry goes even when its drone was already destroyed elsewhere; otherwise the
            // count would not fall and the loop would not end.
            ListRemoveAt(Orbiters, 0);
        }
    }
    else
    {
        // This branch also runs when the count already equals the target, so each such refresh
        // switches the drones on again and undoes HideAll.
        FollowerAction* show = GetShowAction();
        for (int32_t index = 0; index < Orbiters->GetCount(); ++index)
            show->Invoke((*Orbiters)[index]);
        while (Orbiters->GetCount() < target)
        {
            NuvraEngine::GameObject* made = SpawnAt(OrbiterPrefab, NuvraEngine::Vector3(0, 0, 0),
                                                    NuvraEngine::Quaternion::get_identity());
            OrbitingDrone* drone = made != nullptr ? made->GetComponent<OrbitingDrone>() : nullptr;
            // Covers both a prefab that yields no object and an object without the drone
            // component. The useless object is destroyed, or every refresh would leave another one
            // in the scene.
            if (drone == nullptr)
            {
                if (made != nullptr)
                    NuvraEngine::Object::Destroy(made);
                // Refreshed every frame: one line says what is wrong.
                if (!PrefabReported)
                {
                    PrefabReported = true;
                    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
                        "Drone upgrade: its prefab is missing or has no drone; no drones made"));
                }
                target = Orbiters->GetCount();
                break;
            }
            drone->upgrade = this;
            drone->player = player;
            Orbiters->Add(drone);
            made->get_transform()->set_parent(FollowerParent(player));
        }
    }
    // Counted from the list, not from the target, because spawning may have stopped early. A
    // single drone needs no spacing, and more than three keep their angles.
    const int32_t count = Orbiters->GetCount();
    if (count < 2 || count > 3)
        return;
    // The first drone leads and the others are set from it on every refresh, so they cannot drift
    // apart. Angles are in radians: half a turn for two drones, thirds of a turn for three. With
    // the first at 1.0, three drones stand at 1.0, 3.0944 and 5.1888.
    const float first = (*Orbiters)[0]->angle;
    if (count == 2)
        (*Orbiters)[1]->angle = first + 3.1416f;
    else
    {
        (*Orbiters)[1]->angle = first + 2.0944f;
        (*Orbiters)[2]->angle = first + 4.1888f;
    }
}

// Hidden drones stay in the list and still count toward the target, so hiding does not cause
// replacements to be spawned.
void DroneUpgrade::HideAll()
{
    FollowerAction* hide = GetHideAction();
    for (int32_t index = 0; Orbiters != nullptr && index < Orbiters->GetCount(); ++index)
        hide->Invoke((*Orbiters)[index]);
}

void DroneUpgrade::ConfigureProjectile(Projectile* shot)
{
    if (!NuvraEngine::Object::op_Implicit(shot))
        return;
    shot->SetData(ProjectileBasicData(ShotDamage, HitFlagB, HitFlagC, HitFlagA, false, false, ShotSpeed, 5.0f));
}

void DroneUpgrade::OnDroneFired(OrbitingDrone* fired)
{
    if (Orbiters == nullptr || Orbiters->GetCount() == 0)
        return;
    // The check above keeps this from dividing by zero. With three drones the fraction is a third,
    // which caps the other two timers at two thirds of the interval; with two drones the cap is
    // half.
    const float fraction = 1.0f / static_cast<float>(Orbiters->GetCount());
    for (int32_t index = 0; index < Orbiters->GetCount(); ++index)
    {
        OrbitingDrone* other = (*Orbiters)[index];
        if (other != fired && NuvraEngine::Object::op_Implicit(other))
            other->LimitFireTimer(fraction);
    }
}

// The progression services are told the count even when the collection or its drone upgrade is
// missing.
void DroneUpgrade::SetOrbiterCount(PlayerCharacter* player, int32_t count)
{
    Kind4UpgradeCollection* set = ShotUpgrades();
    if (set != nullptr && set->Orbiters != nullptr)
        set->Orbiters->RefreshFormation(player, count);
    GetProgressionServices().SetOrbiterCount(player, count);
}

void DroneUpgrade::ShowFollower(NuvraEngine::ScriptBehaviour* follower)
{
    FollowerAction::SetFollowerActive(follower, true);
}

void DroneUpgrade::HideFollower(NuvraEngine::ScriptBehaviour* follower)
{
    FollowerAction::SetFollowerActive(follower, false);
}

// The method is named by string, so renaming ShowFollower means changing this text and its
// registration below as well. The same goes for GetHideAction.
FollowerAction* DroneUpgrade::GetShowAction()
{
    return FollowerAction::Cached(ShowAction, VorpexClass(), "ShowFollower");
}

FollowerAction* DroneUpgrade::GetHideAction()
{
    return FollowerAction::Cached(HideAction, VorpexClass(), "HideFollower");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::DroneUpgrade, "Game", "DroneUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(HitFlagA, kFieldPublic)
    VORPEX_FIELD(HitFlagB, kFieldPublic)
    VORPEX_FIELD(HitFlagC, kFieldPublic)
    VORPEX_FIELD(OrbitSpeed, kFieldPublic)
    VORPEX_FIELD(OrbitRadius, kFieldPublic)
    VORPEX_FIELD(FireInterval, kFieldPublic)
    VORPEX_FIELD(OrbiterPrefab, kFieldPublic)
    VORPEX_FIELD(ShotDamage, kFieldPublic)
    VORPEX_FIELD(ShotSpeed, kFieldPublic)
    VORPEX_FIELD(ShotDifficultyValue, kFieldPublic)
    VORPEX_FIELD(ShotValueA, kFieldPublic)
    VORPEX_FIELD(ShotValueB, kFieldPublic)
    VORPEX_FIELD(ShotPrefab, kFieldPublic)
    VORPEX_FIELD(SearchRange, kFieldPublic)
    VORPEX_FIELD(Orbiters, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(PrefabReported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ShowAction, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(HideAction, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(ShowFollower)
    VORPEX_METHOD(HideFollower)
VORPEX_END_CLASS()
