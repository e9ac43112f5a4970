/*
 * Looks the player up through the entity registry on each call and falls back to 1, so callers can
 * multiply without a check.
 */
#include "Game/Combat/Area/AreaHits.h"

#include "Game/Player/PlayerCharacter.h"

namespace Game
{
float PlayerTimeFactor()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    return NuvraEngine::Obj<PlayerCharacter>(player) ? player->get_TimeFactor() : 1.0f;
}
} // namespace Game
