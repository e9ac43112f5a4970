/*
 * Copies the visibility of one panel, found by name through the UI manager, onto the mirrored
 * object every frame, and switches a pair of mode objects on request. When the manager, the panel
 * or the mirrored object is not there, Update leaves the mirrored object as it was.
 */
#include "Game/UI/Panels/Popups/PanelVisibilityMirror.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/PauseNames.h"

#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

void Switch(NuvraEngine::GameObject* object, bool active)
{
    if (Live(object) && object->get_activeInHierarchy() != active)
        object->SetActive(active);
}
} // namespace

void PanelVisibilityMirror::Update()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Live(ui) || !Live(mirrored))
        return;
    Kite::ToolkitPanel* panel = ui->FindAndActivatePanel(Nuvra::Vorpex::NewString(PauseNames::kMirroredPanel));
    if (!Live(panel))
        return;
    const float alpha = panel->get_Alpha();
    // SetActive is called only on a change: a fade from 1 to 0.01 keeps the object on, and it goes
    // at exactly 0.
    if (mirrored->get_activeSelf() && alpha == 0.0f)
        mirrored->SetActive(false);
    if (!mirrored->get_activeSelf() && alpha > 0.0f)
        mirrored->SetActive(true);
}

void PanelVisibilityMirror::SetMode(bool on)
{
    Switch(modeOffObject, !on);
    Switch(modeOnObject, on);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PanelVisibilityMirror, "Game", "PanelVisibilityMirror", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(mirrored, kFieldPublic)
    VORPEX_FIELD(modeOffObject, kFieldPublic)
    VORPEX_FIELD(modeOnObject, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetMode)
VORPEX_END_CLASS()
