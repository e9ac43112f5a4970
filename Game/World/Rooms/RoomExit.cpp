/*
 * Opens a room's way out and sends the player through it. Activate sets the flag and shows the
 * object. After that OnTriggerEnter lets a tagged player through by calling ExitLevel on the
 * registry's player, and marks the exit as used until OnEnable clears that mark.
 */
#include "Game/World/Rooms/RoomExit.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Rooms/RoomEncounter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RoomExit::Activate()
{
    activated = true;
    get_gameObject()->SetActive(true);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Room exit: open"));
}

void RoomExit::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // The null test has to come before CompareTag. A touch before Activate, or a second one after
    // the exit was used, ends here.
    if (!activated || used || !NuvraEngine::Object::op_Implicit(other))
        return;
    if (!other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    // When the registry or its player is missing, the return leaves used false, so a later touch
    // can still open the way.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = NuvraEngine::Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    if (!NuvraEngine::Object::op_Implicit(player))
        return;
    // Once: the player's exit routine takes the room away from under it.
    used = true;
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Room exit: the player leaves for the map"));
    player->ExitLevel();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RoomExit, "Game", "RoomExit", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(activated, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(get_Owner)
    VORPEX_METHOD(set_Owner)
    VORPEX_METHOD(get_Activated)
VORPEX_END_CLASS()
