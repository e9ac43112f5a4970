// The loadout option panel: the toggle, the pause while it is up, and its
// removal.

#include "Game/UI/Panels/Settings/LoadoutOptionPanel.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Lets the callers test for a missing manager with a plain if.
UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return NuvraEngine::Object::op_Implicit(ui) ? ui : nullptr;
}
} // namespace

// The toggle is brought up to date first, then the backdrop fades in and the game stops. Shut
// undoes the last two.
void LoadoutOptionPanel::Open()
{
    RefreshToggle();
    if (UiManager* ui = Ui())
        ui->FadeMenuBackdrop(true, false);
    SetPaused(true);
}

void LoadoutOptionPanel::Shut()
{
    if (UiManager* ui = Ui())
        ui->FadeMenuBackdrop(false, false);
    SetPaused(false);
}

void LoadoutOptionPanel::RefreshToggle()
{
    // Hands over refreshing, the flag ToggleOption tests, so that showing the option is not taken
    // for a press that flips it.
    OptionsPanel::ShowToggle(optionToggle, OptionsPanel::LoadoutOptionFlag(), refreshing);
}

// Locks the controls and stops game time together. A missing player skips only the lock; time is
// still set.
void LoadoutOptionPanel::SetPaused(bool paused)
{
    if (PlayerCharacter* player = CurrentPlayerOrNone(); NuvraEngine::Object::op_Implicit(player))
        player->SetControlsLocked(paused, false);
    DevConsole* console = DevConsole::get_Instance();
    // Resuming goes back to the console's speed, not always to 1: with a TimeScale of 2, the game
    // runs at 2 again. Without a console it is 1.
    const float normal = NuvraEngine::Object::op_Implicit(console) ? console->TimeScale : 1.0f;
    NuvraEngine::Time::set_timeScale(paused ? 0.0f : normal);
}

void LoadoutOptionPanel::ToggleOption()
{
    if (refreshing)
        return;
    OptionsPanel::FlipLoadoutOption();
    // Reads the option back after the flip, so the toggle shows the kept state and not just the
    // press.
    RefreshToggle();
}

// Fades the backdrop and removes the panel. Releasing the pause is the work of Shut.
void LoadoutOptionPanel::Close()
{
    if (UiManager* ui = Ui())
    {
        ui->FadeMenuBackdrop(false, false);
        ui->DestroyPanel(Nuvra::Vorpex::NewString(SettingsNames::kLoadoutOptionPanel), 1);
    }
}
} // namespace Game

// refreshing is marked as not serialized, as it has meaning only while the toggle is being
// updated.
VORPEX_BEGIN_CLASS(Game::LoadoutOptionPanel, "Game", "LoadoutOptionPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(optionToggle, kFieldPublic)
VORPEX_FIELD(refreshing, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(OnEnable)
VORPEX_METHOD(OnDisable)
VORPEX_METHOD(Open)
VORPEX_METHOD(Shut)
VORPEX_METHOD(RefreshToggle)
VORPEX_METHOD(SetPaused)
VORPEX_METHOD(ToggleOption)
VORPEX_METHOD(Close)
VORPEX_END_CLASS()
