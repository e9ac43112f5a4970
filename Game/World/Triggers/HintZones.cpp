/*
 * Shows and hides hint panels as the player's collider enters and leaves trigger zones. The zones
 * share ShowPanel and HidePanel, which find a panel by PanelName through the UI manager and switch
 * its game object. They differ in their conditions: A and B act during one guided tutorial step, C
 * acts in any step and also turns off two HUD hints, and D stops showing its panel once dismissed.
 */
#include "Game/World/Triggers/HintZones.h"

#include "Game/UI/Hud/HudPanel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Triggers/PlayerZones.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

namespace
{
UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// Does nothing without a live UI manager or panel, so zones can call it at any time, including
// while the interface is being torn down. Hiding uses the same lookup as showing.
void SetPanelShown(const char* name, bool shown)
{
    UiManager* ui = LiveUi();
    if (ui == nullptr)
        return;
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(name));
    if (Obj<Kite::ToolkitPanel>(panel))
        panel->get_gameObject()->SetActive(shown);
}

bool InGuidedStep(int32_t step) { return TutorialController::get_CurrentStep() == step; }
} // namespace

void HintPanelOwner::ShowPanel() { SetPanelShown(PanelName(), true); }

void HintPanelOwner::HidePanel() { SetPanelShown(PanelName(), false); }

// Goes through LiveUi because the UI manager may already be gone when the zone is destroyed.
void HintPanelOwner::OnDestroy()
{
    if (UiManager* ui = LiveUi())
        ui->DestroyPanel(NewString(PanelName()), 1);
}

void HintZoneA::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (InGuidedStep(kGuidedStep) && IsPlayerCollider(other))
        ShowPanel();
}

void HintZoneA::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (InGuidedStep(kGuidedStep) && IsPlayerCollider(other))
        HidePanel();
}

// Entering only looks; the hint goes when the player walks out of the
// zone in the first guided step.
void HintZoneB::OnTriggerEnter(NuvraEngine::Collider*) {}

// The mark is set only after both checks pass, so another collider, or the player in another step,
// leaves it alone.
void HintZoneB::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (!InGuidedStep(kGuidedStep) || !IsPlayerCollider(other))
        return;
    HidePanel();
    shown = true;
}

void HintZoneC::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!IsPlayerCollider(other))
        return;
    // Shown before the HUD lookup, so the hint still appears when there is no HUD panel.
    ShowPanel();
    UiManager* ui = LiveUi();
    HudPanel* hud = ui != nullptr ? ui->get_HudPanel() : nullptr;
    if (!Obj<HudPanel>(hud))
        return;
    // Each hint is tested separately, so a missing one does not keep the other from being switched
    // off.
    for (NuvraEngine::Component* extra : {hud->slotOneHint, hud->slotZeroHint})
        if (Obj<NuvraEngine::Component>(extra))
            extra->get_gameObject()->SetActive(false);
}

void HintZoneC::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other))
        HidePanel();
}

void HintZoneD::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!dismissed && IsPlayerCollider(other))
        ShowPanel();
}

// Does not look at dismissed: hiding a panel that is already hidden does no harm.
void HintZoneD::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other))
        HidePanel();
}

// Runs each frame but acts once, since dismissed ends it from then on. With autoDismiss off, the
// panel follows just enter and exit.
void HintZoneD::Update()
{
    if (!autoDismiss || dismissed)
        return;
    TutorialController* ui = TutorialController::get_Instance();
    // The count must exceed kDismissProgress; reaching it is not enough.
    if (ui == nullptr || ui->RoomsEntered <= kDismissProgress)
        return;
    // Besides stopping Update, this keeps OnTriggerEnter from showing the panel again.
    dismissed = true;
    HidePanel();
}
} // namespace Game

// In the registrations below, shown and dismissed are run-time marks and not serialized, while
// autoDismiss is a setting stored with the zone.
VORPEX_BEGIN_CLASS(Game::HintPanelOwner, "Game", "HintPanelOwner", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintZoneA, "Game", "HintZoneA", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintZoneB, "Game", "HintZoneB", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(shown, kFieldPublic | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintZoneC, "Game", "HintZoneC", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintZoneD, "Game", "HintZoneD", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(dismissed, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(autoDismiss, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
