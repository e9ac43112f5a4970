/*
 * Runs two popups that forbid pausing from their enable to their disable. Both close through
 * ClosePopup, which has the UI manager destroy the panel by name and leaves the pause flag to
 * OnDisable. The first popup also moves an object to the HUD's height on opening; the second
 * changes the slot visibility in Start.
 */
#include "Game/UI/Panels/Popups/PausingPopup.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Panels/PauseNames.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

bool Live(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// Panels a popup closes go at once.
constexpr int32_t kDestroyNow = 1;

// The sound and the slot update come before the manager check, so both happen even when there is
// no UI manager to destroy the panel. The slot call passes false for both popups, the opposite of
// what SlotHidingPopup passes in Start.
void ClosePopup(const char* name)
{
    GameAudioManager::PlaySound(NewString(PauseNames::kCloseSound));
    GameUiController::UpdateSlotVisibility(false);
    if (UiManager* ui = UiManager::get_Instance(); Live(ui))
        ui->DestroyPanel(NewString(name), kDestroyNow);
}
} // namespace

void HudAlignedPopup::OnEnable()
{
    AlignToHud();
    PauseController::set_AllowPause(false);
}

void HudAlignedPopup::OnDisable() { PauseController::set_AllowPause(true); }

void HudAlignedPopup::AlignToHud()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Live(ui) ? ui->get_HudPanel() : nullptr;
    if (!Live(hud) || !Live(aligned))
        return;
    // The HUD panel's own place stands for its anchor element.
    const NuvraEngine::Vector3 anchor = hud->get_transform()->get_localPosition();
    NuvraEngine::Transform* transform = aligned->get_transform();
    const NuvraEngine::Vector3 local = transform->get_localPosition();
    // Both heights are local, so they agree on screen only if the two parents share origin and
    // scale. An anchor at y 40 turns (5, 10, 0) into (5, 40, 0).
    transform->set_localPosition(NuvraEngine::Vector3(local.x, anchor.y, local.z));
}

void HudAlignedPopup::OnCloseButton() { ClosePopup(PauseNames::kHudAlignedPopup); }

void SlotHidingPopup::OnEnable() { PauseController::set_AllowPause(false); }

void SlotHidingPopup::OnDisable() { PauseController::set_AllowPause(true); }

void SlotHidingPopup::Start() { GameUiController::UpdateSlotVisibility(true); }

void SlotHidingPopup::OnCloseButton() { ClosePopup(PauseNames::kSlotHidingPopup); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudAlignedPopup, "Game", "HudAlignedPopup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(aligned, kFieldPublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(AlignToHud)
    VORPEX_METHOD(OnCloseButton)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SlotHidingPopup, "Game", "SlotHidingPopup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnCloseButton)
VORPEX_END_CLASS()
