/*
 * Gives the three spawn delays their starting values in seconds and registers them as public
 * fields of a serializable class, so a group prefab can carry its own.
 */
#include "Game/World/Rooms/SpawnTiming.h"

namespace Game
{
void SpawnTiming::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    entryDelay = 0.1f;
    markerWait = 1.5f;
    bossMarkerWait = 0.25f;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SpawnTiming, "Game", "SpawnTiming", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(entryDelay, kFieldPublic)
    VORPEX_FIELD(markerWait, kFieldPublic)
    VORPEX_FIELD(bossMarkerWait, kFieldPublic)
VORPEX_END_CLASS()
