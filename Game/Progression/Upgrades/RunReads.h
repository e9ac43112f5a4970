#pragma once
// The run facts the upgrades read, with the answers they take while the
// game core's objects are not there (a bare test, a scene without a flow
// controller): game mode 0, difficulty 0, character kind 0, debug off.

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "ScriptingAPI/Obj.h"

#include <cstdint>

namespace Game
{
inline int32_t CurrentGameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

inline int32_t CurrentDifficulty()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Obj<GameFlowController>(flow) ? flow->get_Difficulty() : 0;
}

inline int32_t SelectedCharacterKind()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_SelectedCharacter() : 0;
}

// The selected player character; none before the players are spawned
// (menus, start-up), where the hooks get no owner.
inline PlayerCharacter* CurrentPlayerOrNone()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Obj<EntityRegistry>(registry) || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player);
    return player;
}

// The character kind's enumeration name; null outside 0..3.
inline const char* CharacterKindName(int32_t kind)
{
    static const char* const kNames[] = {"Volley", "Overcharge", "Companion", "Leveling"};
    return kind >= 0 && kind < 4 ? kNames[kind] : nullptr;
}

// The console's upgrade-debug switch.
inline bool UpgradeDebugOn()
{
    DevConsole* console = DevConsole::get_Instance();
    return NuvraEngine::Obj<DevConsole>(console) && console->GrantDebugUpgrades;
}
} // namespace Game
