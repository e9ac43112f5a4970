#pragma once
// The selected player for display behaviours that also run in menus, where
// the registry may hold no player yet: none then, never an error.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
inline PlayerCharacter* DisplayedPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry) || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    if (!registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player))
        return nullptr;
    return NuvraEngine::Obj<PlayerCharacter>(player) ? player : nullptr;
}
} // namespace Game
