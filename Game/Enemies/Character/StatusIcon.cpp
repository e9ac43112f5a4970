/*
 * Turns a status icon to the game camera's rotation whenever the re-align message reaches it, and
 * registers the method under the name by which that message finds it.
 */
#include "Game/Enemies/Character/StatusIcon.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void StatusIcon::Realign()
{
    // Counted before the camera is looked up, so a message that leaves the rotation unchanged
    // counts too.
    ++realigns;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = NuvraEngine::Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
    // Without a camera the icon keeps its rotation: nothing to face.
    if (NuvraEngine::Object::op_Implicit(camera))
        get_transform()->set_rotation(camera->get_transform()->get_rotation());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatusIcon, "Game", "StatusIcon", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(realigns, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Realign)
VORPEX_END_CLASS()
