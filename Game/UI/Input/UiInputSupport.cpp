/*
 * Two lookups for the menu input components: from a control up to its panel's object, and to the
 * active event camera.
 */
#include "Game/UI/Input/UiInputSupport.h"

#include "Game/UI/Toolkit/UICamera.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
NuvraEngine::GameObject* PanelObjectOf(NuvraEngine::GameObject* go)
{
    if (go == nullptr || !NuvraEngine::Object::op_Implicit(go))
        return nullptr;
    // The found panel must pass the engine's object test too before its object is handed out.
    Kite::ToolkitPanel* panel = Kite::KiteTools::FindInParents<Kite::ToolkitPanel>(go);
    return panel != nullptr && NuvraEngine::Object::op_Implicit(panel) ? panel->get_gameObject() : nullptr;
}
} // namespace Game

namespace Game
{
UICamera* EventCameraSwitches()
{
    return UICamera::get_ActiveEventCamera();
}
} // namespace Game
