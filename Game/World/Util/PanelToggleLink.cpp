/*
 * Shows and hides a panel with its companion object, and also holds the bodies of LinkedPanel's
 * Open and Close. PanelToggleLink goes through those two methods, so the panel's shown flag stays
 * in step with its calls.
 */
#include "Game/World/Util/PanelToggleLink.h"

#include "Game/World/Util/LinkedPanel.h"

#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
namespace
{
void SetActive(NuvraEngine::GameObject* object, bool value)
{
    // Callers may leave any object unset; it is then skipped.
    if (NuvraEngine::Object::op_Implicit(object))
        object->SetActive(value);
}
} // namespace

void LinkedPanel::Open()
{
    // The extra object is not touched here, so once Close has hidden it, reopening the panel does
    // not bring it back.
    SetActive(panelObject, true);
    shown = true;
}

void LinkedPanel::Close()
{
    SetActive(panelObject, false);
    SetActive(extraObject, false);
    // The flag records the last call, even when no panel object is set.
    shown = false;
}

void PanelToggleLink::ShowBoth()
{
    if (panel != nullptr)
        panel->Open();
    SetActive(companion, true);
}

void PanelToggleLink::HideBoth()
{
    if (panel != nullptr)
        panel->Close();
    SetActive(companion, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LinkedPanel, "Game", "LinkedPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(panelObject, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Open)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanelToggleLink, "Game", "PanelToggleLink", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(panel, kFieldPublic)
    VORPEX_FIELD(companion, kFieldPublic)
    VORPEX_METHOD(ShowBoth)
    VORPEX_METHOD(HideBoth)
VORPEX_END_CLASS()
