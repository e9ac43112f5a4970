// The display settings panel: its set-up from the kept options, the preset
// writes, the switch to the custom entry, the resolution list and the flag.

#include "Game/UI/Panels/Settings/DisplaySettingsPanel.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Panels/Settings/FlagPicker.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Object;
using NuvraEngine::Resolution;

// Last argument of the SaveStore calls made here, so reads and writes of a key pass the same
// value. StoredFlagCode passes a plain true for the flag key that OnFlagChosen writes with this
// constant, so the two have to change together.
constexpr bool kDirect = true;

// A null text becomes an empty string, so callers can compare and print the result without a check
// of their own.
std::string Text(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// Asks the engine's own validity operator instead of comparing with nullptr, so object references
// are tested the same way throughout.
template <class T> bool Live(T* object)
{
    return Object::op_Implicit(object);
}

System::Object* BoxInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

// The int an item carries; fallback for none or another type.
int32_t IntData(System::Object* data, int32_t fallback)
{
    // The unboxing below is a raw cast, so the class is compared exactly first. A boxed Resolution
    // or a text gives the fallback instead of misread bytes.
    if (data == nullptr || data->GetScriptingClass() != Nuvra::Vorpex::ClassOf<int32_t>())
        return fallback;
    return *static_cast<const int32_t*>(Nuvra::Vorpex::UnboxValue(data));
}

// Leaves out untouched when it returns false, so a caller must test the result before reading the
// mode.
bool ResolutionData(System::Object* data, Resolution& out)
{
    if (data == nullptr || data->GetScriptingClass() != Nuvra::Vorpex::ClassOf<Resolution>())
        return false;
    out = *static_cast<const Resolution*>(Nuvra::Vorpex::UnboxValue(data));
    return true;
}

// The refresh rate counts too: 1920 by 1080 at 60 and the same size at 144 are different modes,
// each with its own list item.
bool SameResolution(const Resolution& a, const Resolution& b)
{
    return a.height == b.height && a.width == b.width && a.refreshRate == b.refreshRate;
}

// Answers 0 for a missing list or one without items, which lets the loops and range checks that
// use it skip a test of their own.
int32_t ItemCount(UIPopupList* list)
{
    return Live(list) && list->items != nullptr ? list->items->GetCount() : 0;
}

// Item i carries the boxed int i.
void NumberItems(UIPopupList* list)
{
    if (!Live(list) || list->itemData == nullptr)
        return;
    // Clearing first keeps itemData in step with items when this runs again; old numbers would
    // otherwise stay in front and shift the pairs. Three items end up with 0, 1 and 2, which the
    // change handlers read back as an index.
    list->itemData->Clear();
    for (int32_t i = 0; i < ItemCount(list); ++i)
        list->itemData->Add(BoxInt(i));
}

int32_t StoredInt(const char* key, int32_t fallback)
{
    return SaveStore::GetInt(NewString(key), fallback, kDirect);
}

void StoreInt(const char* key, int32_t value)
{
    SaveStore::SetInt(NewString(key), value, kDirect);
}

void SetToggle(Kite::KiteToggle* toggle, bool value)
{
    if (Live(toggle))
        toggle->Set(value);
}

// A missing toggle reads as off: ApplyResolution then asks for a window, and OnFrameRateChanged
// treats the rate as unlocked.
bool ToggleValue(Kite::KiteToggle* toggle)
{
    return Live(toggle) && toggle->get_value();
}

// Only the colour dims, from white to half grey. Alpha stays 1, so a disabled widget does not turn
// see-through.
void Tint(Kite::ToolkitWidget* widget, bool on)
{
    if (Live(widget))
        widget->set_Color(on ? NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                             : NuvraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

// Gives callers a pointer they can test with a plain if. Without an overlay the controls still
// move, but their values are not forwarded.
DebugOverlay* Overlay()
{
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    return Live(overlay) ? overlay : nullptr;
}

UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Live(ui) ? ui : nullptr;
}

// Code's choice stored in the list and shown on its label (a pick shows
// itself through the list's own change callbacks).
void SelectText(UIPopupList* list, System::String* text)
{
    // The raw text is stored and only the label gets the translation, so the stored value still
    // equals its entry in items in any language.
    list->set_value(text);
    if (auto* label = list->GetComponentInChildren<UILabel>(); Live(label))
        label->SetText(list->isLocalized ? Localization::Get(text) : text);
}
} // namespace

// Compares whole strings, not numbers: for a rate of 60 the item "60" matches, while "060" or "60
// FPS" does not. A null item matches no rate.
bool MatchesFrameRate(System::String* itemText, int32_t rate)
{
    return itemText != nullptr &&
           std::string(Nuvra::Vorpex::StringToUtf8(itemText).c_str()) == std::to_string(rate);
}

void DisplaySettingsPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Gives PresetCount a list to count from the start; while it is empty, each valid index counts
    // as the custom entry.
    presets = Nuvra::Vorpex::New<PresetList>();
}

// Runs as a coroutine because busy has to stay set beyond this call, until the end of a later
// frame.
void DisplaySettingsPanel::StartSetup()
{
    StartCoroutine(SetupRoutine());
}

int32_t DisplaySettingsPanel::PresetCount() const
{
    return presets != nullptr ? presets->GetCount() : 0;
}

// An index outside the list is ignored and the selection stays as it was. Callers lean on this,
// since an empty list gives them -1 as its last index.
void DisplaySettingsPanel::SelectItem(UIPopupList* list, int32_t index)
{
    if (Live(list) && index >= 0 && index < ItemCount(list))
        SelectText(list, (*list->items)[index]);
}

// Shows the kept options without treating them as the player's changes. While busy is set, the
// option handlers return before they forward a value or switch to the custom entry.
// OnPresetChanged does not look at busy; it compares the index with currentPreset instead.
Nuvra::Vorpex::ManagedEnumerator DisplaySettingsPanel::SetupRoutine()
{
    busy = true;
    // Has to come before FillResolutions, which falls back on these values for sizes that were not
    // kept.
    appliedResolution = NuvraEngine::Screen::get_currentResolution();
    FillResolutions();
    SetToggle(fullscreenToggle, NuvraEngine::Screen::get_fullScreen());
    if (DebugOverlay* overlay = Overlay())
    {
        SelectItem(effectsLevelList, overlay->get_QualityLevel());
        NumberItems(effectsLevelList);
        SetToggle(cameraEffectBToggle, overlay->get_ExtraEffects());
        SetToggle(extraOptionToggle, overlay->get_SecondarySetting());
        SetToggle(cameraEffectAToggle, overlay->get_FogEffects());
        // The lock decides whether the rate controls can be used, so both are set from one
        // reading.
        const bool locked = overlay->get_AutoSetting();
        SetToggle(frameRateLockToggle, locked);
        EnableFrameRate(!locked);
        const int32_t count = ItemCount(frameRateList);
        // Starts at the last item, which stays chosen when no text matches. With items "30", "60"
        // and "120", a rate of 60 gives 1 and a rate of 75 gives 2; an empty list gives -1, which
        // SelectItem ignores.
        int32_t match = count - 1;
        for (int32_t i = 0; i < count; ++i)
            if (MatchesFrameRate((*frameRateList->items)[i], overlay->get_SettingChoice()))
            {
                match = i;
                break;
            }
        SelectItem(frameRateList, match);
    }
    NumberItems(presetList);
    // A kept index the list no longer has is the custom entry.
    const int32_t items = ItemCount(presetList);
    // The last item is the default as well as the replacement for a bad index. With four items, a
    // kept 7 or -2 becomes 3. This agrees with SwitchToCustomRoutine, which uses PresetCount(),
    // only if the list has exactly one item more than there are presets.
    int32_t stored = StoredInt(SettingsNames::kPresetKey, items - 1);
    if (stored < 0 || stored >= items)
        stored = items - 1;
    SelectItem(presetList, stored);
    // Picking the entry already shown is no change.
    currentPreset = stored;
    ShowFlag(StoredFlagCode());
    LogSetup();
    // Keeps busy set through the next frame's end, so change callbacks that come late from the
    // writes above are still ignored.
    co_yield nullptr;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    busy = false;
}

// Writes one line with the state the panel starts in. It runs after the selections are made, since
// it reads the resolution back from the list. A level or rate of -1 means there was no overlay to
// ask.
void DisplaySettingsPanel::LogSetup()
{
    const std::string chosen = Live(resolutionList) ? Text(resolutionList->get_value()) : std::string();
    const std::string resolution = chosen.empty() ? "none" : chosen;
    DebugOverlay* overlay = Overlay();
    char line[256];
    // The size argument cuts an overlong line to the buffer. The temporary string made by Text
    // lives until the whole call ends, so its c_str() stays valid here.
    std::snprintf(
        line, sizeof line,
        "Display settings: preset %d of %d, resolution %s among %d modes, effects level %d, frame rate %d%s, "
        "flag %s",
        currentPreset, PresetCount(), resolution.c_str(), ItemCount(resolutionList),
        overlay != nullptr ? overlay->get_QualityLevel() : -1,
        overlay != nullptr ? overlay->get_SettingChoice() : -1,
        overlay != nullptr && overlay->get_AutoSetting() ? " (locked)" : "", Text(StoredFlagCode()).c_str());
    NuvraEngine::Debug::Log(NewString(line));
}

// Rebuilds the list and picks the item for the kept mode, or for the present screen size if no
// item fits. It changes only the list and appliedResolution; the screen itself is set in
// ApplyResolution.
void DisplaySettingsPanel::FillResolutions()
{
    // A kept size of 0 or less is no size: the current one stands in.
    const int32_t width = StoredInt(SettingsNames::kResolutionWidthKey, appliedResolution.width);
    const int32_t height = StoredInt(SettingsNames::kResolutionHeightKey, appliedResolution.height);
    const int32_t rate = StoredInt(SettingsNames::kRefreshRateKey, appliedResolution.refreshRate);
    // Width, height and rate are taken together or not at all: a kept 1920 by 0 leaves all three
    // as they were, so no half-kept mode arises.
    if (width > 0 && height > 0)
    {
        appliedResolution.width = width;
        appliedResolution.height = height;
        appliedResolution.refreshRate = rate;
    }
    if (!Live(resolutionList))
        return;
    resolutionList->Clear();
    System::ArrayOf<Resolution>* modes = NuvraEngine::Screen::get_resolutions();
    bool selected = false;
    for (int32_t i = 0; i < modes->GetLength(); ++i)
    {
        Resolution mode = (*modes)[i];
        const std::string text = std::to_string(mode.width) + SettingsNames::kResolutionSeparator +
                                 std::to_string(mode.height) + SettingsNames::kRefreshSeparator +
                                 std::to_string(mode.refreshRate) + SettingsNames::kRefreshSuffix;
        System::String* item = NewString(text.c_str());
        // The mode travels with its text as boxed data, so ApplyResolution can read the numbers
        // directly and never has to parse the label.
        resolutionList->AddItem(item, Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<Resolution>(), &mode));
        if (SameResolution(mode, appliedResolution))
        {
            SelectText(resolutionList, item);
            selected = true;
        }
    }
    if (selected)
        return;
    // No item equals the wanted mode, for instance after a change of monitor, so the size in use
    // is tried next. If that is not listed either, nothing gets selected, but appliedResolution
    // still holds the size in use.
    appliedResolution.width = NuvraEngine::Screen::get_width();
    appliedResolution.height = NuvraEngine::Screen::get_height();
    appliedResolution.refreshRate = NuvraEngine::Screen::get_currentResolution().refreshRate;
    for (int32_t i = 0; i < ItemCount(resolutionList); ++i)
    {
        Resolution mode;
        if (ResolutionData((*resolutionList->itemData)[i], mode) && SameResolution(mode, appliedResolution))
            SelectText(resolutionList, (*resolutionList->items)[i]);
    }
}

void DisplaySettingsPanel::OnResolutionChanged()
{
    if (!busy)
        ApplyResolution();
}

// Puts the picked mode on the screen, then keeps it. It tests busy itself because it is public and
// can be called without OnResolutionChanged.
void DisplaySettingsPanel::ApplyResolution()
{
    if (busy || !Live(resolutionList))
        return;
    Resolution mode;
    // An item without a Resolution, or with a size of 0 or less, ends here, before the click, the
    // screen change and the writes. FillResolutions therefore gets back only positive sizes from
    // this method.
    if (!ResolutionData(resolutionList->get_Data(), mode) || mode.width <= 0 || mode.height <= 0)
        return;
    PlayClick();
    NuvraEngine::Screen::SetResolution(mode.width, mode.height, ToggleValue(fullscreenToggle),
                                       mode.refreshRate);
    StoreInt(SettingsNames::kResolutionWidthKey, mode.width);
    StoreInt(SettingsNames::kResolutionHeightKey, mode.height);
    StoreInt(SettingsNames::kRefreshRateKey, mode.refreshRate);
    appliedResolution = mode;
    // Comes after SetResolution, so the frame is refreshed once the new mode has been requested.
    if (UiManager* ui = Ui())
        ui->RefreshWideFrame();
}

// Keeps the picked index and, for a real preset, writes its values into the controls. With three
// presets, 0 to 2 write values and 3 is the custom entry, which is kept but leaves the controls
// alone.
void DisplaySettingsPanel::OnPresetChanged()
{
    if (!Live(presetList))
        return;
    // The -1 stands for an item without a number and is turned away by the next test.
    const int32_t index = IntData(presetList->get_Data(), -1);
    if (index < 0 || index == currentPreset)
        return;
    PlayClick();
    StoreInt(SettingsNames::kPresetKey, index);
    currentPreset = index;
    if (index >= PresetCount())
        return;
    DisplayPreset* preset = (*presets)[index];
    if (preset == nullptr)
        return;
    // Set before the first control is written. The handlers these writes set off still forward
    // their values to the overlay, but CustomRule returns at once; without the flag, the preset
    // would switch itself to the custom entry.
    applyingPreset = true;
    SetToggle(cameraEffectBToggle, preset->cameraEffectB);
    SelectItem(effectsLevelList, preset->effectsLevelIndex);
    // Selecting from code announces nothing: the level the list now shows
    // is put in effect here, or the preset would show one and run another.
    if (DebugOverlay* overlay = Overlay())
        overlay->set_QualityLevel(IntData(effectsLevelList->get_Data(), preset->effectsLevelIndex));
    SetToggle(cameraEffectAToggle, preset->cameraEffectA);
    SetToggle(extraOptionToggle, preset->extraOption);
    // A preset carries the lock but no rate, so the item chosen in the rate list stays.
    SetToggle(frameRateLockToggle, preset->frameRateLock);
    StartCoroutine(ClearPresetFlagRoutine());
}

// Holds applyingPreset past the current call, so that handlers which run a little later still
// count as the preset's own writes.
Nuvra::Vorpex::ManagedEnumerator DisplaySettingsPanel::ClearPresetFlagRoutine()
{
    co_yield nullptr;
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    applyingPreset = false;
}

// Called last by the handlers of the options a preset covers, after they have forwarded the value.
// A preset's own writes therefore reach the overlay even though they stop here.
void DisplaySettingsPanel::CustomRule()
{
    if (applyingPreset)
        return;
    PlayClick();
    StartCoroutine(SwitchToCustomRoutine());
}

Nuvra::Vorpex::ManagedEnumerator DisplaySettingsPanel::SwitchToCustomRoutine()
{
    busy = true;
    // Presets take indices 0 to count - 1, so the count itself is the custom entry: 3 when there
    // are three presets.
    const int32_t custom = PresetCount();
    SelectItem(presetList, custom);
    StoreInt(SettingsNames::kPresetKey, custom);
    // The custom entry's own index, so that picking it later is no change.
    currentPreset = custom;
    // busy stays set to the end of the frame, so handlers that run in the meantime do not start
    // this switch again.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    busy = false;
}

void DisplaySettingsPanel::OnEffectsLevelChanged()
{
    if (busy || !Live(effectsLevelList))
        return;
    // The fallback is the overlay's present level, so an item without a number writes back what is
    // already in effect.
    if (DebugOverlay* overlay = Overlay())
        overlay->set_QualityLevel(IntData(effectsLevelList->get_Data(), overlay->get_QualityLevel()));
    CustomRule();
}

void DisplaySettingsPanel::OnCameraEffectAChanged()
{
    if (busy)
        return;
    // Pairs this toggle with FogEffects, as SetupRoutine does when it reads the value. Changing
    // one side alone would make the panel show one option and set another.
    if (DebugOverlay* overlay = Overlay())
        overlay->set_FogEffects(ToggleValue(cameraEffectAToggle));
    CustomRule();
}

void DisplaySettingsPanel::OnCameraEffectBChanged()
{
    if (busy)
        return;
    // The counterpart of the ExtraEffects read in SetupRoutine.
    if (DebugOverlay* overlay = Overlay())
        overlay->set_ExtraEffects(ToggleValue(cameraEffectBToggle));
    CustomRule();
}

void DisplaySettingsPanel::OnExtraOptionChanged()
{
    if (busy)
        return;
    // The counterpart of the SecondarySetting read in SetupRoutine.
    if (DebugOverlay* overlay = Overlay())
        overlay->set_SecondarySetting(ToggleValue(extraOptionToggle));
    CustomRule();
}

void DisplaySettingsPanel::OnFrameRateLockChanged()
{
    if (busy)
        return;
    const bool locked = ToggleValue(frameRateLockToggle);
    if (DebugOverlay* overlay = Overlay())
        overlay->set_AutoSetting(locked);
    // Done for a preset's write as well, so the rate controls follow the lock no matter who
    // changed it.
    EnableFrameRate(!locked);
    CustomRule();
}

// The rate is not part of a preset, so a change keeps the current preset and makes only the click.
// While the lock is on, nothing is forwarded.
void DisplaySettingsPanel::OnFrameRateChanged()
{
    if (busy || ToggleValue(frameRateLockToggle) || !Live(frameRateList))
        return;
    if (DebugOverlay* overlay = Overlay())
        overlay->SetSettingChoiceText(frameRateList->get_value());
    if (!applyingPreset)
        PlayClick();
}

// Switches list, button and colours together, and the locked mark the opposite way, so the mark
// shows exactly while the rate cannot be chosen.
void DisplaySettingsPanel::EnableFrameRate(bool on)
{
    if (Live(frameRateList))
        frameRateList->set_enabled(on);
    if (Live(frameRateButton))
        frameRateButton->set_IsEnabled(on);
    Tint(frameRateFrame, on);
    Tint(frameRateLabel, on);
    if (Live(frameRateLockedMark))
        frameRateLockedMark->SetActive(!on);
}

void DisplaySettingsPanel::Back()
{
    // The Back press that closes a drop-down leaves the panel be.
    if (UIPopupList::listOpen)
        return;
    UiManager* ui = Ui();
    // The transition has to be granted first. On a refusal there is no click and both panels stay
    // as they are.
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    PlayClick();
    ui->ShowPanel(NewString(MenuNames::kOptionsPanel));
    ui->DestroyPanel(NewString(SettingsNames::kDisplaySettingsPanel), 1);
}

void DisplaySettingsPanel::OpenFlagPicker()
{
    UiManager* ui = Ui();
    if (ui == nullptr)
        return;
    Kite::ToolkitPanel* panel = ui->CreatePanel(NewString(SettingsNames::kFlagPickerPanel));
    if (!Live(panel))
        return;
    auto* picker = panel->get_gameObject()->GetComponent<FlagPicker>();
    if (!Live(picker))
        return;
    // The callback is found by name and parameter count, so OnFlagChosen must keep its name, its
    // single parameter and its entry in the method table below. The delegate has to be a
    // FlagChosenCallback, since AddChosenListener raises an exception for another class.
    picker->AddChosenListener(Nuvra::Vorpex::NewDelegate(
        FlagChosenCallback::VorpexClass(), this,
        VorpexClass()->FindMethod("OnFlagChosen", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    // Hidden last, so the early returns above leave the button usable. OnFlagChosen shows it
    // again, also after a cancel, which calls the listener too.
    if (Live(flagButtonRoot))
        flagButtonRoot->SetActive(false);
}

// Receives the picker's result. A null after a cancel, an object that is not a text and an empty
// text all leave the flag as it was, yet the button still comes back.
void DisplaySettingsPanel::OnFlagChosen(System::Object* chosen)
{
    System::String* code = chosen != nullptr && chosen->GetScriptingClass() == System::String::VorpexClass()
                               ? static_cast<System::String*>(chosen)
                               : nullptr;
    if (code != nullptr && code->GetLength() > 0)
    {
        ShowFlag(code);
        // Badges already on screen read the kept code only when they are enabled, so they are
        // handed the new one directly.
        if (UiManager* ui = Ui())
            if (NuvraEngine::GameObject* holder =
                    ui->FindRegisteredObject(NewString(SettingsNames::kFlagBadgesObject));
                Live(holder))
                if (auto* badges = holder->GetComponent<FlagBadges>(); Live(badges))
                    badges->ShowFlag(code);
        SaveStore::SetString(NewString(SettingsNames::kFlagKey), code, kDirect);
        NuvraEngine::Debug::Log(NewString(("Display settings: flag " + Text(code) + " kept").c_str()));
    }
    if (Live(flagButtonRoot))
        flagButtonRoot->SetActive(true);
    InputController* input = InputController::get_Instance();
    if (!Live(input) || !input->get_GamepadActive() || !Live(flagSprite))
        return;
    NuvraEngine::GameObject* flag = flagSprite->get_gameObject();
    // With a gamepad, the selection moves to the flag. The old object loses its hover first, and
    // the flag is sent off and then on, so it ends up hovered whatever its earlier state.
    UICamera::Notify(UICamera::get_SelectedObject(), SettingsNames::kHoverMessage, BoxBool(false));
    UICamera::Notify(flag, SettingsNames::kHoverMessage, BoxBool(false));
    UICamera::set_SelectedObject(flag);
    UICamera::Notify(flag, SettingsNames::kHoverMessage, BoxBool(true));
}

// The sprite name is the prefix followed directly by the code, so a code works only if the sprite
// set has an entry of that combined name.
void DisplaySettingsPanel::ShowFlag(System::String* code)
{
    if (!Live(flagSprite))
        return;
    const std::string name =
        std::string(SettingsNames::kFlagPrefix) + Nuvra::Vorpex::StringToUtf8(code).c_str();
    flagSprite->set_SpriteName(NewString(name.c_str()));
}

void DisplaySettingsPanel::PlayClick()
{
    GameAudioManager::PlaySound(NewString(SettingsNames::kClickSound));
}
} // namespace Game

// The names in these tables must match the class members. Fields marked kFieldNotSerialized hold
// run-time state, which SetupRoutine and the handlers set afresh.
VORPEX_BEGIN_CLASS(Game::DisplayPreset, "Game", "DisplayPreset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_FIELD(cameraEffectB, kFieldPublic)
VORPEX_FIELD(effectsLevelIndex, kFieldPublic)
VORPEX_FIELD(cameraEffectA, kFieldPublic)
VORPEX_FIELD(extraOption, kFieldPublic)
VORPEX_FIELD(frameRateLock, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DisplaySettingsPanel, "Game", "DisplaySettingsPanel",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(presetList, kFieldPublic)
VORPEX_FIELD(resolutionList, kFieldPublic)
VORPEX_FIELD(effectsLevelList, kFieldPublic)
VORPEX_FIELD(frameRateList, kFieldPublic)
VORPEX_FIELD(frameRateButton, kFieldPublic)
VORPEX_FIELD(frameRateLabel, kFieldPublic)
VORPEX_FIELD(frameRateFrame, kFieldPublic)
VORPEX_FIELD(frameRateLockedMark, kFieldPublic)
VORPEX_FIELD(cameraEffectBToggle, kFieldPublic)
VORPEX_FIELD(cameraEffectAToggle, kFieldPublic)
VORPEX_FIELD(extraOptionToggle, kFieldPublic)
VORPEX_FIELD(frameRateLockToggle, kFieldPublic)
VORPEX_FIELD(fullscreenToggle, kFieldPublic)
VORPEX_FIELD(flagSprite, kFieldPublic)
VORPEX_FIELD(flagButtonRoot, kFieldPublic)
VORPEX_FIELD(presets, kFieldPublic)
VORPEX_FIELD(currentPreset, kFieldPublic)
VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(appliedResolution, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(applyingPreset, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(ManagedConstructor)
VORPEX_METHOD(Start)
VORPEX_METHOD(StartSetup)
VORPEX_METHOD(OnPresetChanged)
VORPEX_METHOD(OnResolutionChanged)
VORPEX_METHOD(OnEffectsLevelChanged)
VORPEX_METHOD(OnCameraEffectAChanged)
VORPEX_METHOD(OnCameraEffectBChanged)
VORPEX_METHOD(OnExtraOptionChanged)
VORPEX_METHOD(OnFrameRateLockChanged)
VORPEX_METHOD(OnFrameRateChanged)
VORPEX_METHOD(Back)
VORPEX_METHOD(OpenFlagPicker)
VORPEX_METHOD(OnFlagChosen)
VORPEX_END_CLASS()
