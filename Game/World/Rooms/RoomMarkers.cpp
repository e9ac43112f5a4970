/*
 * Registers the five marker components with the runtime under the game's script image; none lists
 * a field or method, because a marker is told apart by its type alone and carries no state of its
 * own to store or restore.
 */
#include "Game/World/Rooms/RoomMarkers.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(Game::RoomDropPoint, "Game", "RoomDropPoint", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomSpawnMarker, "Game", "RoomSpawnMarker", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomBarrier, "Game", "RoomBarrier", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomPickupContent, "Game", "RoomPickupContent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomObjectContent, "Game", "RoomObjectContent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
