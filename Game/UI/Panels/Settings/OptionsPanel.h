#pragma once
// The options panel: music, effects and brightness sliders with their step
// buttons, the two mute buttons with their muted icons, and the reveal of a
// late object. Levels go to the game's audio manager and the ambient light;
// every change is kept in the player preferences under the keys the flow
// controller reads at start-up. The pause controller and the UI manager
// choose its layout.
//
//   ui->GetOrCreatePanel(NewString("Options"));   // set up and loads the stored levels

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class KiteProgressBar;
class KiteToggle;
class ToolkitKeyNavigation;
} // namespace Kite

namespace NuvraEngine
{
class Coroutine;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class OptionsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionsPanel, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();

    void Open();
    void Setup();
    // Slider change handlers, bound in the panel's data.
    void OnMusicChanged();
    void OnSfxChanged();
    void OnBrightnessChanged();
    void MusicUp() { StepMusic(1); }
    void MusicDown() { StepMusic(-1); }
    void SfxUp() { StepSfx(1); }
    void SfxDown() { StepSfx(-1); }
    void BrightnessUp() { StepBrightness(1); }
    void BrightnessDown() { StepBrightness(-1); }
    void ToggleMusicMute();
    void ToggleSfxMute();
    void ApplyMusic();
    void ApplySfx();
    void ApplyBrightness();
    void SetMusicMuted(bool muted);
    void SetSfxMuted(bool muted);
    void StartReveal();
    void CancelReveal();
    void PlayClick();
    // The back button: the panel leaves the screen by its own name.
    void Close();
    // Sub-panel buttons: each replaces this panel while the UI manager
    // allows a screen transition.
    void OpenSubPanelA();
    void OpenDisplaySettings();
    void OpenControls();
    // The loadout option: its toggle here shows the flag negated.
    void ToggleLoadoutOption();
    void RefreshLoadoutToggle();
    // The player's loadout option flag (false without a player), and its
    // flip: the character tuning record and the upgrade slot table both
    // take the new value, kept only while the console saves progress.
    static bool LoadoutOptionFlag();
    static bool FlipLoadoutOption();
    // Sets a toggle from code without its change list calling back into
    // the flip.
    static void ShowToggle(Kite::KiteToggle* toggle, bool state, bool& refreshing);
    void UseAltModeLayout();
    void UsePauseLayout();
    bool get_OpenedFromPause() { return openedFromPause; }
    bool get_Loading() { return loading; }
    bool get_MusicMuted() { return musicMuted; }
    bool get_SfxMuted() { return sfxMuted; }

    Nuvra::Vorpex::ManagedEnumerator LoadRoutine();
    Nuvra::Vorpex::ManagedEnumerator RevealRoutine(float delay);

    // Serialized, in this order.
    Kite::KiteProgressBar* musicSlider;
    Kite::KiteProgressBar* sfxSlider;
    Kite::KiteProgressBar* brightnessSlider;
    Kite::ToolkitKeyNavigation* navA;
    Kite::ToolkitKeyNavigation* navB;
    NuvraEngine::Component* musicMuteIcon;
    NuvraEngine::Component* sfxMuteIcon;
    NuvraEngine::GameObject* altLayoutObject;
    NuvraEngine::GameObject* pauseLayoutObject;
    NuvraEngine::GameObject* altLayoutExtra;
    NuvraEngine::GameObject* inRunObjectA;
    NuvraEngine::GameObject* inRunObjectB;
    NuvraEngine::GameObject* navHolderC;
    NuvraEngine::GameObject* debugOnlyObject;
    NuvraEngine::GameObject* normalOnlyObject;
    NuvraEngine::GameObject* runEntryObjectA;
    NuvraEngine::GameObject* runEntryObjectB;
    NuvraEngine::GameObject* revealObject;
    float revealDelay;
    int32_t musicStep;
    int32_t brightnessStep;
    Kite::KiteToggle* loadoutToggle;

    // Run time.
    float revealTimer;
    bool openedFromPause;
    bool loading;
    bool setUp;
    // What the panel last told the audio manager: the manager's own fader
    // answers are not reachable through its static calls.
    bool musicMuted;
    bool sfxMuted;
    NuvraEngine::Coroutine* revealRoutine;
    bool refreshingLoadout;

private:
    void StepMusic(int32_t direction);
    void StepSfx(int32_t direction);
    void StepBrightness(int32_t direction);
    // Writes one of the five stored keys (nothing outside play).
    void SaveSetting(const char* key);
    // Click, hide this panel and bring up another, when a transition may start.
    void ReplaceBy(const char* panel);
};
} // namespace Game
