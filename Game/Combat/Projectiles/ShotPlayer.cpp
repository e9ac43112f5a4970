/*
 * Looks up the registry's player for shots, testing the registry, its player list and the count
 * before GetPlayer, and returns null for a player no longer alive.
 */
#include "Game/Combat/Projectiles/ShotPlayer.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"

namespace Game
{
PlayerCharacter* ShotPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr || registry->get_Players()->get_Count() == 0)
        return nullptr;
    PlayerCharacter* player = registry->GetPlayer();
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}
} // namespace Game
