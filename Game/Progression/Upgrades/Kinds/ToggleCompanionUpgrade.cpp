/*
 * SetOn is the one place here that changes the on state, and removal goes through it too. A real
 * change makes the player recompute its speed, drops the old companion and, when turning on,
 * spawns a new one as a child of the player.
 */
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{

void ToggleCompanionUpgrade::SetOn(bool value)
{
    // Repeated calls with the same value stop here, so the companion is not respawned while it is
    // held on.
    if (value == on)
        return;
    // The flag is set before the recompute, so the player's speed is worked out with the new
    // state.
    on = value;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    if (NuvraEngine::Object::op_Implicit(player))
        player->RecomputeMoveSpeed();
    SpawnedObjects::DestroyIfPresent(companionInstance);
    // Without a live player the flag still turns on, but no companion appears.
    if (!on || !NuvraEngine::Object::op_Implicit(player))
        return;
    NuvraEngine::Transform* holder = player->get_transform();
    companionInstance =
        SpawnedObjects::Spawn(companionPrefab, holder->get_position(), NuvraEngine::Quaternion::get_identity());
    // Spawned at the player's position and then parented, so it moves along with the player.
    if (companionInstance != nullptr)
        companionInstance->get_transform()->set_parent(holder);
}

float ToggleCompanionUpgrade::GetDurationBonus() { return IsActive() && on ? durationBonus : 0.0f; }

void ToggleCompanionUpgrade::OnRemoved(PlayerCharacter*) { SetOn(false); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ToggleCompanionUpgrade, "Game", "ToggleCompanionUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(companionPrefab, kFieldPublic)
    VORPEX_FIELD(companionInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(durationBonus, kFieldPublic)
    VORPEX_FIELD(speedBonus, kFieldPublic)
    VORPEX_FIELD(damageBonus, kFieldPublic)
    VORPEX_FIELD(on, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetOn)
    VORPEX_METHOD(IsOn)
    VORPEX_METHOD(GetDurationBonus)
VORPEX_END_CLASS()
