/*
 * Finds where UI elements belong: one helper carries a point from the game camera's view to the UI
 * camera's, the other adds up local positions along a parent chain. Neither keeps state; the
 * cameras are looked up again on each call, so a replaced camera object is picked up by the next
 * one.
 */
#include "Game/World/Util/UiPlacement.h"

#include "Game/Core/Registry/EntityRegistry.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
using NuvraEngine::Obj;

NuvraEngine::Vector3 UiPlacement::WorldToUiPoint(NuvraEngine::Vector3 worldPosition)
{
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    Obj<NuvraEngine::Camera> game = Obj<NuvraEngine::GameObject>(registry->FindCameraObject())
                                        ->GetComponent<NuvraEngine::Camera>();
    Obj<NuvraEngine::Camera> ui = Obj<NuvraEngine::GameObject>(registry->get_UiCameraObject())
                                      ->GetComponent<NuvraEngine::Camera>();
    // The screen point goes from one camera to the other unchanged, z included.
    return ui->ScreenToWorldPoint(game->WorldToScreenPoint(worldPosition));
}

NuvraEngine::Vector3 UiPlacement::OffsetToMarkedAncestor(NuvraEngine::Transform* transform)
{
    // Only positions are added, so a parent's rotation or scale does not count. A label at (1, 0,
    // 0) in a panel at (5, 2, 0) under the marked ancestor gives (6, 2, 0).
    NuvraEngine::Vector3 offset(0.0f, 0.0f, 0.0f);
    Obj<NuvraEngine::Transform> current = transform;
    while (true)
    {
        offset = offset + current->get_localPosition();
        // The step up comes before the marker test, so a PlacementRoot on the starting transform
        // itself does not stop the walk.
        current = current->get_parent();
        // Walking past the top is the null-reference error of the next step.
        if (NuvraEngine::Object::op_Implicit(current->GetComponent<PlacementRoot>()))
            return offset;
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlacementRoot, "Game", "PlacementRoot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UiPlacement, "Game", "UiPlacement", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
VORPEX_END_CLASS()
