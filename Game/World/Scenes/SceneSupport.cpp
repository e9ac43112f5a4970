/*
 * Turns registry lookups into pointers that are either live or plain null. The answer holds only
 * for the moment of the call, so a coroutine has to check again after a yield.
 */
#include "Game/World/Scenes/SceneSupport.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Scenes
{
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

GameCamera* LiveCamera()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = Live(registry) ? registry->get_GameCamera() : nullptr;
    // A destroyed object can leave a non-null pointer behind; it becomes nullptr here.
    return Live(camera) ? camera : nullptr;
}

PlayerCharacter* LivePlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Live(registry) ? registry->GetPlayer() : nullptr;
    return Live(player) ? player : nullptr;
}

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Live(object))
        object->SetActive(active);
}
} // namespace Game::Scenes
