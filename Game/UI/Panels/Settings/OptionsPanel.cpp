// The options panel: sliders, steps and mutes kept in the player
// preferences, applied to the audio manager and the ambient light.

#include "Game/UI/Panels/Settings/OptionsPanel.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeCollection.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/AmbientLightSettings.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

constexpr const char* kClickSound = "ui_click";

// The targets are references filled from the panel's data, and an unassigned one is skipped, so a
// layout that lacks the part still sets up.
void ShowObject(NuvraEngine::GameObject* target, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(target))
        target->SetActive(shown);
}

// Takes a component but switches its whole game object, so whatever hangs under the icon goes with
// it.
void ShowIcon(NuvraEngine::Component* icon, bool shown)
{
    if (NuvraEngine::Object::op_Implicit(icon))
        icon->get_gameObject()->SetActive(shown);
}

// A missing slider reads as 0, and the music and effects handlers treat exactly 0 as a reason to
// mute.
float ValueOf(Kite::KiteProgressBar* slider)
{
    return NuvraEngine::Object::op_Implicit(slider) ? slider->get_Value() : 0.0f;
}

void SetValue(Kite::KiteProgressBar* slider, float value)
{
    if (NuvraEngine::Object::op_Implicit(slider))
        slider->set_Value(value);
}

// A step lands on whole percents: adding 0.1 to a float three times does
// not come back to 0 exactly, and the music would then never mute.
float Stepped(Kite::KiteProgressBar* slider, int32_t percent, int32_t direction)
{
    // With a step of 10, a slider at 0.3 stepped down gives round(30) - 10 = 20, so 0.2; at 0.04
    // it gives 4 - 10 = -6, which the clamp turns into an exact 0. That exact 0 is what the mute
    // tests compare against.
    const float percents = std::round(ValueOf(slider) * 100.0f) + static_cast<float>(direction * percent);
    return std::clamp(percents * 0.01f, 0.0f, 1.0f);
}
Kite::ToolkitKeyNavigation* NavigationOf(NuvraEngine::GameObject* holder)
{
    if (!NuvraEngine::Object::op_Implicit(holder))
        return nullptr;
    auto* nav = holder->GetComponent<Kite::ToolkitKeyNavigation>();
    return NuvraEngine::Object::op_Implicit(nav) ? nav : nullptr;
}

// The flow controller keeps the default brightness (its own default
// without one).
float DefaultBrightness()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Object::op_Implicit(flow) ? flow->defaultBrightness : 0.5f;
}
} // namespace

// The step counts whole percents, so 10 moves a slider by 0.1. StepSfx uses musicStep as well, so
// changing it alters both volume sliders.
void OptionsPanel::ManagedConstructor()
{
    revealDelay = 4.0f;
    musicStep = 10;
}

void OptionsPanel::Start()
{
    // Set up once, before the first frame shows it.
    if (!setUp)
        Open();
}

// A caller may run this before Start. The flag then keeps Start from setting up again, which would
// reload the levels and overwrite the links that UsePauseLayout wrote in between.
void OptionsPanel::Open()
{
    setUp = true;
    Setup();
}

// Decides which parts are visible from the debug overlay, the game mode and the run state, then
// repairs the key navigation around the hidden parts and starts loading the levels. Layout calls
// such as UsePauseLayout must come after it, because it writes the same links and hides
// altLayoutObject again.
void OptionsPanel::Setup()
{
    const bool debugShown = DebugOverlay::IsVisible();
    ShowObject(normalOnlyObject, !debugShown);
    ShowObject(debugOnlyObject, debugShown);
    // The toggle sits outside the normal-only part, so it is refreshed while
    // the debug overlay is up too: it would show a stale value otherwise.
    RefreshLoadoutToggle();
    GameFlowController* flow = GameFlowController::get_Instance();
    // Mode 0 is the normal game and also stands in when there is no flow controller. In a run,
    // mode 0 hides the inRun objects while mode 2 keeps them; outside a run they show in either
    // mode.
    const int32_t mode = NuvraEngine::Object::op_Implicit(flow) ? flow->get_GameMode() : 0;
    const bool inRun = GameFlowController::IsInRunState();
    // A normal run in progress hides what only applies outside it.
    const bool showRunObjects = !inRun || mode != 0;
    // The run entries belong to the other game modes, or to a normal game
    // whose flow keeps a run open to enter from here.
    const bool runEntries = mode != 0 || (NuvraEngine::Object::op_Implicit(flow) && flow->IsRunEntryOpen());
    ShowObject(runEntryObjectA, runEntries);
    ShowObject(runEntryObjectB, runEntries);
    ShowObject(inRunObjectA, showRunObjects);
    ShowObject(inRunObjectB, showRunObjects);
    // With the inRun objects hidden, keyboard or gamepad focus must not land on them, so the link
    // to the left of navB goes straight to navA.
    if (!showRunObjects)
    {
        if (NuvraEngine::Object::op_Implicit(navB) && NuvraEngine::Object::op_Implicit(navA))
            navB->onLeft = navA->get_gameObject();
        if (NuvraEngine::Object::op_Implicit(inRunObjectA) && NuvraEngine::Object::op_Implicit(navB))
            if (auto* nav = inRunObjectA->GetComponentInChildren<Kite::ToolkitKeyNavigation>();
                NuvraEngine::Object::op_Implicit(nav))
                nav->onDown = navB->get_gameObject();
    }
    // These links point at altLayoutObject even though it is hidden just below; UseAltModeLayout
    // shows it again, and UsePauseLayout replaces the links with its own object.
    if (auto* nav = NavigationOf(navHolderC))
    {
        nav->onDown = altLayoutObject;
        nav->onLeft = altLayoutObject;
    }
    ShowObject(altLayoutObject, false);
    if (mode != 0 && inRun)
        UseAltModeLayout();
    StartCoroutine(LoadRoutine());
}

// Fills the sliders from the stored levels, waits one frame, then pushes the values to the audio
// manager and the ambient light. The loading flag is up for the whole of it, so slider change
// handlers and the Apply methods write nothing back to the preferences.
Nuvra::Vorpex::ManagedEnumerator OptionsPanel::LoadRoutine()
{
    if (!NuvraEngine::Application::get_isPlaying())
        co_return;
    loading = true;
    SetValue(musicSlider, GameFlowController::StoredLevel(FlowNames::kMusicVolumeKey,
                                                          GameAudioManager::get_DefaultMusicVolume()));
    SetValue(sfxSlider, GameFlowController::StoredLevel(FlowNames::kEffectsVolumeKey,
                                                        GameAudioManager::get_DefaultEffectsVolume()));
    SetValue(brightnessSlider,
             GameFlowController::StoredLevel(FlowNames::kBrightnessKey, DefaultBrightness()));
    // Change messages raised by the new slider values during this frame still find loading set and
    // are dropped. Otherwise a handler would derive the mute from the slider and overwrite the
    // stored mute before it is read.
    co_yield nullptr;
    ApplyMusic();
    ApplySfx();
    ApplyBrightness();
    // The stored mute is applied separately from the level: a stored volume of 0.7 with a stored
    // mute of 1 leaves the slider at 0.7 and the music muted.
    SetMusicMuted(SaveStore::GetInt(NewString(FlowNames::kMusicMutedKey), 0, true) == 1);
    SetSfxMuted(SaveStore::GetInt(NewString(FlowNames::kEffectsMutedKey), 0, true) == 1);
    loading = false;
    char line[160];
    std::snprintf(line, sizeof line,
                  "Options loaded: music %.2f, effects %.2f, brightness %.2f, music muted %d",
                  ValueOf(musicSlider), ValueOf(sfxSlider), ValueOf(brightnessSlider), musicMuted ? 1 : 0);
    NuvraEngine::Debug::Log(NewString(line));
}

// During loading it passes the level on and stops there, leaving the mute to LoadRoutine. At other
// times it also derives the mute from the level and stores both.
void OptionsPanel::ApplyMusic()
{
    const float value = ValueOf(musicSlider);
    GameAudioManager::set_MusicVolume(value);
    if (loading)
        return;
    SetMusicMuted(value == 0.0f);
    SaveSetting(FlowNames::kMusicVolumeKey);
}

void OptionsPanel::ApplySfx()
{
    const float value = ValueOf(sfxSlider);
    GameAudioManager::set_EffectsVolume(value);
    if (loading)
        return;
    SetSfxMuted(value == 0.0f);
    SaveSetting(FlowNames::kEffectsVolumeKey);
}

// Brightness has no mute, so the loading flag only decides whether the value is stored.
void OptionsPanel::ApplyBrightness()
{
    AmbientLightSettings::SetBrightness(ValueOf(brightnessSlider));
    if (!loading)
        SaveSetting(FlowNames::kBrightnessKey);
}

// Moving the slider always settles the mute: any level above 0 unmutes, even after the mute button
// was pressed, and 0 mutes. Both the mute and the level are stored.
void OptionsPanel::OnMusicChanged()
{
    if (loading)
        return;
    const float value = ValueOf(musicSlider);
    SetMusicMuted(value == 0.0f);
    SaveSetting(FlowNames::kMusicVolumeKey);
    GameAudioManager::set_MusicVolume(value);
}

void OptionsPanel::OnSfxChanged()
{
    if (loading)
        return;
    const float value = ValueOf(sfxSlider);
    GameAudioManager::set_EffectsVolume(value);
    SetSfxMuted(value == 0.0f);
    SaveSetting(FlowNames::kEffectsVolumeKey);
}

void OptionsPanel::OnBrightnessChanged()
{
    if (!loading)
        ApplyBrightness();
}

// The handler is called directly so that the mute, the stored level and the audio manager follow
// the step. If the slider has already raised its own change message, the second run writes the
// same values again.
void OptionsPanel::StepMusic(int32_t direction)
{
    PlayClick();
    SetValue(musicSlider, Stepped(musicSlider, musicStep, direction));
    OnMusicChanged();
}

void OptionsPanel::StepSfx(int32_t direction)
{
    PlayClick();
    SetValue(sfxSlider, Stepped(sfxSlider, musicStep, direction));
    OnSfxChanged();
}

// Uses its own step size, unlike the two volume sliders that share one.
void OptionsPanel::StepBrightness(int32_t direction)
{
    PlayClick();
    SetValue(brightnessSlider, Stepped(brightnessSlider, brightnessStep, direction));
    ApplyBrightness();
}

// The field is set before saving because SaveSetting takes no value and reads the field. While
// loading, the value has just come from the store and is not written back.
void OptionsPanel::SetMusicMuted(bool muted)
{
    musicMuted = muted;
    GameAudioManager::set_MusicMuted(muted);
    ShowIcon(musicMuteIcon, muted);
    if (!loading)
        SaveSetting(FlowNames::kMusicMutedKey);
}

void OptionsPanel::SetSfxMuted(bool muted)
{
    sfxMuted = muted;
    GameAudioManager::set_EffectsMuted(muted);
    ShowIcon(sfxMuteIcon, muted);
    if (!loading)
        SaveSetting(FlowNames::kEffectsMutedKey);
}

void OptionsPanel::ToggleMusicMute()
{
    PlayClick();
    // A slider at zero keeps the music muted.
    SetMusicMuted(musicMuted ? ValueOf(musicSlider) == 0.0f : true);
}

// Works like ToggleMusicMute: when muted with the slider at 0.4 it unmutes, and at 0 it stays
// muted, since sound at level 0 would show as unmuted yet be silent.
void OptionsPanel::ToggleSfxMute()
{
    PlayClick();
    SetSfxMuted(sfxMuted ? ValueOf(sfxSlider) == 0.0f : true);
}

// The key alone selects what is written, and the value comes from the slider or mute field as it
// stands now, so callers must update those first. Keys are compared by text, and an unknown one
// writes nothing. A new setting needs a branch here as well as its key.
void OptionsPanel::SaveSetting(const char* key)
{
    if (!NuvraEngine::Application::get_isPlaying() || key == nullptr)
        return;
    System::String* name = NewString(key);
    if (std::strcmp(key, FlowNames::kMusicVolumeKey) == 0)
        SaveStore::SetFloat(name, ValueOf(musicSlider), true);
    else if (std::strcmp(key, FlowNames::kEffectsVolumeKey) == 0)
        SaveStore::SetFloat(name, ValueOf(sfxSlider), true);
    else if (std::strcmp(key, FlowNames::kBrightnessKey) == 0)
        SaveStore::SetFloat(name, ValueOf(brightnessSlider), true);
    else if (std::strcmp(key, FlowNames::kMusicMutedKey) == 0)
        SaveStore::SetInt(name, musicMuted ? 1 : 0, true);
    else if (std::strcmp(key, FlowNames::kEffectsMutedKey) == 0)
        SaveStore::SetInt(name, sfxMuted ? 1 : 0, true);
}

// A running countdown is stopped first, because two routines would both advance the shared
// revealTimer and the object would appear too early.
void OptionsPanel::StartReveal()
{
    if (revealRoutine != nullptr)
        StopCoroutine(revealRoutine);
    revealRoutine = StartCoroutine(RevealRoutine(revealDelay));
}

// Also the only place here that sets the timer back to 0, so the next StartReveal waits the full
// delay.
void OptionsPanel::CancelReveal()
{
    if (revealRoutine != nullptr)
        StopCoroutine(revealRoutine);
    revealRoutine = nullptr;
    revealTimer = 0.0f;
    ShowObject(revealObject, false);
}

// The delay is passed in when the routine starts, so a later change to revealDelay does not affect
// a countdown already under way. Each frame adds its time before yielding, so even a delay of 0
// waits at least one frame.
Nuvra::Vorpex::ManagedEnumerator OptionsPanel::RevealRoutine(float delay)
{
    // Unscaled: the panel is read while the game is paused.
    while (revealTimer <= delay)
    {
        revealTimer += NuvraEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    if (NuvraEngine::Object::op_Implicit(revealObject) && !revealObject->get_activeInHierarchy())
        revealObject->SetActive(true);
}

void OptionsPanel::PlayClick()
{
    GameAudioManager::PlaySound(NewString(kClickSound));
}

void OptionsPanel::Close()
{
    UiManager* ui = UiManager::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(ui))
        return;
    PlayClick();
    // The panel's object is named by the manager's prefix and its panel name.
    const std::string object = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str();
    const std::string prefix = Names::kPanelPrefix;
    // The prefix is removed only when it stands at the very start. With a prefix of "Panel_", an
    // object named "Panel_Options" gives "Options"; a name without the prefix is passed on whole.
    const std::string name = object.rfind(prefix, 0) == 0 ? object.substr(prefix.size()) : object;
    ui->DestroyPanel(NewString(name.c_str()), 1);
}

void OptionsPanel::OpenSubPanelA()
{
    ReplaceBy(MenuNames::kCreditsPanel);
}

void OptionsPanel::OpenDisplaySettings()
{
    ReplaceBy(SettingsNames::kDisplaySettingsPanel);
}

// Without an input controller the choice falls to the touch panel.
void OptionsPanel::OpenControls()
{
    InputController* input = InputController::get_Instance();
    const bool pad = NuvraEngine::Object::op_Implicit(input) && input->get_GamepadActive();
    ReplaceBy(pad ? SettingsNames::kControllerControlsPanel : SettingsNames::kTouchControlsPanel);
}

// Unlike Close, this hides the options panel under its fixed name instead of destroying it, so it
// can be shown again later.
void OptionsPanel::ReplaceBy(const char* panel)
{
    UiManager* ui = UiManager::get_Instance();
    // The transition is requested only once a UI manager is known to exist. When it is refused,
    // nothing happens at all, not even the click, so a second press during a transition cannot
    // stack panels.
    if (!NuvraEngine::Object::op_Implicit(ui) || !ui->TryStartScreenTransition(-1.0f))
        return;
    PlayClick();
    ui->HidePanel(NewString(MenuNames::kOptionsPanel));
    ui->GetOrCreatePanel(NewString(panel));
}

bool OptionsPanel::LoadoutOptionFlag()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    UpgradeCollection* tuning = NuvraEngine::Object::op_Implicit(player) ? player->GetCharacterTuning() : nullptr;
    return tuning != nullptr && tuning->debugOption;
}

// Returns the new flag, but also false when there is no player or no tuning record. A caller
// cannot tell these from a flip to off and should read LoadoutOptionFlag afterwards.
bool OptionsPanel::FlipLoadoutOption()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (!NuvraEngine::Object::op_Implicit(player))
        return false;
    UpgradeCollection* tuning = player->GetCharacterTuning();
    if (tuning == nullptr)
        return false;
    const bool flipped = !tuning->debugOption;
    tuning->debugOption = flipped;
    // The slot table holds its own copy of the flag, so both must be written together or they
    // would disagree until the next flip.
    if (UpgradeSlotTable* slots = player->get_UpgradeSlots())
        slots->debugOption = flipped;
    DevConsole* console = DevConsole::get_Instance();
    if (NuvraEngine::Object::op_Implicit(console) && console->SaveProgress)
        SaveStore::SetIntChecked(NewString(FlowNames::kDebugOptionKey), flipped ? 1 : 0, false);
    return flipped;
}

// The flag is passed by reference so that each panel can guard its own toggle. It is up only
// during Set, which is when the toggle's change callback must be ignored.
void OptionsPanel::ShowToggle(Kite::KiteToggle* toggle, bool state, bool& refreshing)
{
    if (!NuvraEngine::Object::op_Implicit(toggle))
        return;
    refreshing = true;
    toggle->Set(state);
    refreshing = false;
}

// The toggle is refreshed from the flag after the flip, so it shows the real state even if the
// flip could not happen. With the flag false the toggle shows on; a press makes the flag true and
// the toggle shows off.
void OptionsPanel::ToggleLoadoutOption()
{
    if (refreshingLoadout)
        return;
    FlipLoadoutOption();
    RefreshLoadoutToggle();
}

void OptionsPanel::RefreshLoadoutToggle()
{
    ShowToggle(loadoutToggle, !LoadoutOptionFlag(), refreshingLoadout);
}

// Used by Setup for a run in a mode other than 0. It swaps the pause layout for the alternative
// one and leads the navigation between that and the first run entry.
void OptionsPanel::UseAltModeLayout()
{
    if (auto* nav = NavigationOf(runEntryObjectA))
    {
        nav->onDown = altLayoutObject;
        nav->onLeft = altLayoutObject;
    }
    // Without the run entry, navA and navB keep their existing links instead of being pointed at
    // nothing.
    if (NuvraEngine::Object::op_Implicit(runEntryObjectA))
        for (Kite::ToolkitKeyNavigation* nav : {navA, navB})
            if (NuvraEngine::Object::op_Implicit(nav))
            {
                nav->onRight = runEntryObjectA;
                nav->onClick = runEntryObjectA;
            }
    ShowObject(pauseLayoutObject, false);
    ShowObject(altLayoutObject, true);
    ShowObject(altLayoutExtra, true);
}

// The counterpart of UseAltModeLayout: the last of the two to run decides which layout object is
// visible. It takes over the navHolderC links that Setup pointed at altLayoutObject.
void OptionsPanel::UsePauseLayout()
{
    openedFromPause = true;
    if (auto* nav = NavigationOf(navHolderC))
    {
        nav->onDown = pauseLayoutObject;
        nav->onLeft = pauseLayoutObject;
    }
    ShowObject(pauseLayoutObject, true);
    ShowObject(altLayoutObject, false);
}
} // namespace Game

// Fields marked as not serialized are run-time state; the others are filled from the panel's data
// and follow the order of the header. The step methods that take a direction are not registered,
// so buttons reach them through the argument-free Up and Down methods.
VORPEX_BEGIN_CLASS(Game::OptionsPanel, "Game", "OptionsPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(musicSlider, kFieldPublic)
VORPEX_FIELD(sfxSlider, kFieldPublic)
VORPEX_FIELD(brightnessSlider, kFieldPublic)
VORPEX_FIELD(navA, kFieldPublic)
VORPEX_FIELD(navB, kFieldPublic)
VORPEX_FIELD(musicMuteIcon, kFieldPublic)
VORPEX_FIELD(sfxMuteIcon, kFieldPublic)
VORPEX_FIELD(altLayoutObject, kFieldPublic)
VORPEX_FIELD(pauseLayoutObject, kFieldPublic)
VORPEX_FIELD(altLayoutExtra, kFieldPublic)
VORPEX_FIELD(inRunObjectA, kFieldPublic)
VORPEX_FIELD(inRunObjectB, kFieldPublic)
VORPEX_FIELD(navHolderC, kFieldPublic)
VORPEX_FIELD(debugOnlyObject, kFieldPublic)
VORPEX_FIELD(normalOnlyObject, kFieldPublic)
VORPEX_FIELD(runEntryObjectA, kFieldPublic)
VORPEX_FIELD(runEntryObjectB, kFieldPublic)
VORPEX_FIELD(revealObject, kFieldPublic)
VORPEX_FIELD(revealDelay, kFieldPublic)
VORPEX_FIELD(musicStep, kFieldPublic)
VORPEX_FIELD(brightnessStep, kFieldPublic)
VORPEX_FIELD(loadoutToggle, kFieldPublic)
VORPEX_FIELD(revealTimer, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(openedFromPause, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(loading, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(setUp, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(musicMuted, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(sfxMuted, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(revealRoutine, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(refreshingLoadout, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(ManagedConstructor)
VORPEX_METHOD(Start)
VORPEX_METHOD(Open)
VORPEX_METHOD(OnMusicChanged)
VORPEX_METHOD(OnSfxChanged)
VORPEX_METHOD(OnBrightnessChanged)
VORPEX_METHOD(MusicUp)
VORPEX_METHOD(MusicDown)
VORPEX_METHOD(SfxUp)
VORPEX_METHOD(SfxDown)
VORPEX_METHOD(BrightnessUp)
VORPEX_METHOD(BrightnessDown)
VORPEX_METHOD(ToggleMusicMute)
VORPEX_METHOD(ToggleSfxMute)
VORPEX_METHOD(StartReveal)
VORPEX_METHOD(CancelReveal)
VORPEX_METHOD(OpenSubPanelA)
VORPEX_METHOD(OpenDisplaySettings)
VORPEX_METHOD(OpenControls)
VORPEX_METHOD(ToggleLoadoutOption)
VORPEX_METHOD(RefreshLoadoutToggle)
VORPEX_METHOD(UseAltModeLayout)
VORPEX_METHOD(UsePauseLayout)
VORPEX_METHOD(Close)
VORPEX_END_CLASS()
