#pragma once
// The selected player for code that also runs where the registry holds no
// player yet (menus, a bare scene): none then, never an error.

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
inline PlayerCharacter* SelectedPlayerOrNone()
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
