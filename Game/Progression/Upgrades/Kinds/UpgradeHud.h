#pragma once
// The HUD as the upgrades reach it: the live HUD panel (none in menus, a
// bare test or after the UI manager went), and its upgrade objects shown or
// hidden only when they are there.

#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
inline HudPanel* LiveHudPanel()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = NuvraEngine::Object::op_Implicit(ui) ? ui->get_HudPanel() : nullptr;
    return NuvraEngine::Object::op_Implicit(hud) ? hud : nullptr;
}

// The HUD's upgrade record, or none without a HUD.
inline HudUpgradePanel* LiveHudUpgradePanel()
{
    HudPanel* hud = LiveHudPanel();
    return hud != nullptr ? hud->upgradePanel : nullptr;
}

inline void ShowHudObject(NuvraEngine::GameObject* object, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(object))
        object->SetActive(shown);
}
} // namespace Game
