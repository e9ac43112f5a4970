/*
 * Mirrors the marker's enabled state into the deployable upgrade's out flag and destroys the
 * marker's object when the player's own object enters its trigger. The flag lives in the upgrade,
 * reached through the upgrade manager on every change.
 */
#include "Game/World/PickupMarker.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{

void SetOutFlag(bool value)
{
    // Manager, collection and upgrade are each checked, so enabling or disabling a marker while
    // one of them is absent changes nothing.
    UpgradeManager* manager = UpgradeManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(manager) || manager->kind2Upgrades == nullptr)
        return;
    if (DeployableUpgrade* deployable = manager->kind2Upgrades->upgrade24)
        deployable->out = value;
}
} // namespace

void PickupMarker::RaiseUpgradeFlag() { SetOutFlag(true); }

void PickupMarker::ClearUpgradeFlag() { SetOutFlag(false); }

// Destroys the whole game object, not just this script.
void PickupMarker::Remove() { NuvraEngine::Object::Destroy(get_gameObject()); }

void PickupMarker::OnTriggerEnter(NuvraEngine::Collider* other)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(other) || !NuvraEngine::Object::op_Implicit(registry))
        return;
    NuvraEngine::GameObject* player = registry->GetPlayerObject();
    // Compares the objects themselves, so a collider sitting on a child object of the player does
    // not count.
    if (NuvraEngine::Object::op_Implicit(player) && other->get_gameObject() == player)
        Remove();
}
} // namespace Game

// The tuning entry is marked as not serialized, so it has to be handed over at run time through
// CopyTuning.
VORPEX_BEGIN_CLASS(Game::PickupMarker, "Game", "PickupMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tuning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(RaiseUpgradeFlag)
    VORPEX_METHOD(ClearUpgradeFlag)
    VORPEX_METHOD(Remove)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
