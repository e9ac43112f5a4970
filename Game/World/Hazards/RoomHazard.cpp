/*
 * Turns the room switch on during construction, so an object built on this base has it set until
 * something clears it.
 */
#include "Game/World/Hazards/RoomHazard.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RoomHazard::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    onlyWhileRoomOpen = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomHazard, "Game", "RoomHazard", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(onlyWhileRoomOpen, kFieldPublic)
VORPEX_END_CLASS()
