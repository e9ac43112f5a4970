/*
 * Opens and closes one named panel as the player enters and leaves a trigger, and switches the HUD
 * to match. The open flag ties the methods together: entering sets it, leaving and Close clear it,
 * and each returns early if there is nothing to change. The disabled flag stops both trigger
 * messages, but not Close or SetOpenLater.
 */
#include "Game/Progression/Run/PanelTriggerZone.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}
} // namespace

bool PanelTriggerZone::IsPlayer(NuvraEngine::Collider* other)
{
    // The liveness test comes first, so the tag is never asked of a missing collider.
    return Obj<NuvraEngine::Collider>(other) && other->CompareTag(NewString(Names::kPlayerTag));
}

void PanelTriggerZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (open || disabled || !IsPlayer(other))
        return;
    if (UiManager* ui = LiveUi())
    {
        Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(kPanelName));
        // The panel may be one made earlier, so the zone is written at each opening; otherwise its
        // script could still point to the zone that used it before.
        if (Obj<Kite::ToolkitPanel>(panel))
            if (ZonePanelScript* script = panel->GetComponent<ZonePanelScript>(); Obj<ZonePanelScript>(script))
                script->set_Zone(this);
        ui->HideHud(false);
    }
    // Set even when there is no UI manager, so the flag follows the player's enter and exit and
    // not the panel.
    open = true;
    NuvraEngine::Debug::Log(NewString("Panel zone: the board panel opened"));
}

void PanelTriggerZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (!open || disabled || !IsPlayer(other))
        return;
    if (UiManager* ui = LiveUi())
    {
        ui->HidePanel(NewString(kPanelName));
        ui->ShowHud(false);
    }
    open = false;
    NuvraEngine::Debug::Log(NewString("Panel zone: the board panel closed"));
}

// Once open is cleared, the player's exit returns early and does not show the HUD;
// SetOpenLater(false) is a way to bring it back.
void PanelTriggerZone::Close()
{
    if (!open)
        return;
    if (UiManager* ui = LiveUi())
        ui->HidePanel(NewString(kPanelName));
    open = false;
}

Nuvra::Vorpex::ManagedEnumerator PanelTriggerZone::SetOpenLater(bool value)
{
    // The old state stays in force during the wait, and the given value then replaces whatever an
    // enter, exit or Close has set meanwhile.
    co_yield ScreenTimeUtil::WaitGameSeconds(kReopenSeconds);
    open = value;
    if (UiManager* ui = LiveUi())
    {
        if (value)
            ui->HideHud(false);
        else
            ui->ShowHud(false);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ZonePanelScript, "Game", "ZonePanelScript", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(zone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Zone)
    VORPEX_METHOD(set_Zone)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PanelTriggerZone, "Game", "PanelTriggerZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(open, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(disabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(Disable)
VORPEX_END_CLASS()
