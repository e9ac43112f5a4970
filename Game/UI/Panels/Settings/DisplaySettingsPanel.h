#pragma once
// The display settings panel: display presets (plus a last custom entry),
// the screen resolution and fullscreen, the image-effects level, the two
// camera-effect switches, an extra switch, the frame-rate lock and rate,
// and the flag through the flag picker. The graphics options live in the
// debug overlay, which keeps them and refreshes the camera; the panel shows
// them and forwards changes. The preset, the resolution and the flag are
// kept here, in the player preferences.
//
//   ui->GetOrCreatePanel(NewString("DisplaySettings"));   // from the options panel

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstdint>

namespace Kite
{
class KiteButton;
class KiteSprite;
class KiteToggle;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UIPopupList;

// One preset: the five controls it sets.
class DisplayPreset : public System::Object
{
    VORPEX_CLASS(DisplayPreset, System::Object)
public:
    bool cameraEffectB;
    int32_t effectsLevelIndex;
    bool cameraEffectA;
    bool extraOption;
    bool frameRateLock;
};

class DisplaySettingsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DisplaySettingsPanel, NuvraEngine::ScriptBehaviour)
public:
    using PresetList = System::Collections::Generic::List<DisplayPreset*>;

    void ManagedConstructor() override;
    void Start() { StartSetup(); }
    void StartSetup();

    void OnPresetChanged();
    void OnResolutionChanged();
    void OnEffectsLevelChanged();
    void OnCameraEffectAChanged();
    void OnCameraEffectBChanged();
    void OnExtraOptionChanged();
    void OnFrameRateLockChanged();
    void OnFrameRateChanged();
    void Back();
    void OpenFlagPicker();
    void OnFlagChosen(System::Object* code);
    void ApplyResolution();
    void EnableFrameRate(bool on);
    void ShowFlag(System::String* code);
    void PlayClick();
    bool get_Busy() const { return busy; }
    bool get_ApplyingPreset() const { return applyingPreset; }
    NuvraEngine::Resolution get_AppliedResolution() const { return appliedResolution; }

    Nuvra::Vorpex::ManagedEnumerator SetupRoutine();
    Nuvra::Vorpex::ManagedEnumerator SwitchToCustomRoutine();
    Nuvra::Vorpex::ManagedEnumerator ClearPresetFlagRoutine();

    // Serialized, in this order.
    UIPopupList* presetList;
    UIPopupList* resolutionList;
    UIPopupList* effectsLevelList;
    UIPopupList* frameRateList;
    Kite::KiteButton* frameRateButton;
    Kite::ToolkitWidget* frameRateLabel;
    Kite::ToolkitWidget* frameRateFrame;
    NuvraEngine::GameObject* frameRateLockedMark;
    Kite::KiteToggle* cameraEffectBToggle;
    Kite::KiteToggle* cameraEffectAToggle;
    Kite::KiteToggle* extraOptionToggle;
    Kite::KiteToggle* frameRateLockToggle;
    Kite::KiteToggle* fullscreenToggle;
    Kite::KiteSprite* flagSprite;
    NuvraEngine::GameObject* flagButtonRoot;
    PresetList* presets;
    int32_t currentPreset;

    // Run time.
    bool busy;
    NuvraEngine::Resolution appliedResolution;
    bool applyingPreset;

private:
    void FillResolutions();
    void LogSetup();
    void SelectItem(UIPopupList* list, int32_t index);
    // Click sound and the switch to the custom entry, unless a preset writes.
    void CustomRule();
    int32_t PresetCount() const;
};

// "60" for 60: the frame-rate list's item text matches the kept rate.
bool MatchesFrameRate(System::String* itemText, int32_t rate);
} // namespace Game
