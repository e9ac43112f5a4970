// The touch controls setup panel: scheme switch, height slider, previews,
// reset and the confirmation that keeps the layout.

#include "Game/UI/Panels/Settings/TouchControlsSetupPanel.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Panels/Settings/SettingsNames.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

constexpr const char* kToggleSound = "ui_tab";
constexpr const char* kCloseSound = "ui_back";
// After a confirmation the options come back; a panel that was never opened
// hands over to the settings sub-panel instead.
constexpr const char* kFirstFollowUpPanel = MenuNames::kOptionsPanel;
constexpr const char* kSecondFollowUpPanel = MenuNames::kSettingsPanel;
// Taken down at the end of a confirmation, if it is up.
constexpr const char* kSetupHintPanel = "TouchSetupHint";

template <class T> bool Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// The factor is clamped, so a slider value outside 0 to 1 cannot leave the range: from -100 to
// 100, 0.25 gives -50 and 1.2 gives 100.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// Changes the height and keeps x. Passing zeroZ also flattens the depth; the rows are placed
// without it and keep their own z.
void SetLocalY(NuvraEngine::Transform* t, float y, bool zeroZ)
{
    if (!Live(t))
        return;
    Vector3 p = t->get_localPosition();
    p.y = y;
    if (zeroZ)
        p.z = 0.0f;
    t->set_localPosition(p);
}

void SetLocalY(NuvraEngine::GameObject* o, float y, bool zeroZ)
{
    if (Live(o))
        SetLocalY(o->get_transform(), y, zeroZ);
}

// Turns an instance that is not live into a plain null, so callers can use an ordinary pointer
// test.
UiManager* Ui()
{
    UiManager* ui = UiManager::get_Instance();
    return Live(ui) ? ui : nullptr;
}
} // namespace

// This default is used by ResetToDefaults when the debug overlay asks for the alternative touch
// defaults.
void TouchControlsSetupPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    defaultSliderAlt = 0.806f;
}

// Asks the input controller each time instead of keeping a copy, so the answer is up to date right
// after a toggle. Without a controller, as before Start has fetched it, the scheme is 0.
int32_t TouchControlsSetupPanel::CurrentScheme()
{
    return Live(input) ? input->get_InputDeviceKind() : 0;
}

// The input controller is fetched first because CurrentScheme depends on it. The previews and rows
// are then placed for the active scheme, and the slider takes the blend kept in the current
// layout.
void TouchControlsSetupPanel::Start()
{
    input = InputController::get_Instance();
    if (Live(input))
    {
        // Kept so that HideControls can reach both on-screen controls later; without an input
        // controller they are left as they were.
        controlOne = input->get_PrimaryTouchControls();
        controlTwo = input->get_SecondaryTouchControls();
    }
    const int32_t scheme = CurrentScheme();
    const float previewY = scheme != 0 ? previewYScheme1 : previewYScheme0;
    SetLocalY(schemePreviewA, previewY, true);
    SetLocalY(schemePreviewB, previewY, true);
    TouchControlsConfig* config = TouchControlsConfig::get_Instance();
    if (Live(config) && config->get_CurrentLayout() != nullptr && Live(heightSlider))
        heightSlider->set_Value(config->get_CurrentLayout()->zoneBlend);
    UpdateSchemeIndicator();
    const float rowY = scheme != 0 ? rowYScheme1 : rowYScheme0;
    SetLocalY(setOneRow, rowY, false);
    SetLocalY(setTwoRow, rowY, false);
}

// Green marks scheme 1; scheme 0 and any other value show red.
void TouchControlsSetupPanel::UpdateSchemeIndicator()
{
    if (!Live(schemeIndicator))
        return;
    if (auto* widget = schemeIndicator->GetComponent<Kite::ToolkitWidget>(); Live(widget))
        widget->set_Color(CurrentScheme() == 1 ? NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f)
                                               : NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void TouchControlsSetupPanel::OnSliderChanged()
{
    ApplyHeight();
    ArrangePreviews();
    UpdateSchemeIndicator();
}

float TouchControlsSetupPanel::PreviewHeight(int32_t scheme, float slider) const
{
    if (scheme == 0)
        return Lerp(rangeMinScheme0, rangeMaxScheme0, std::max(slider, clampScheme0));
    if (scheme == 1)
        return Lerp(rangeMinScheme1, rangeMaxScheme1, std::min(slider, 1.0f - clampScheme1));
    return Lerp(rangeMinScheme1, rangeMaxScheme1, slider);
}

// Height written to the layout on confirmation. It limits the opposite end from PreviewHeight:
// with a clamp of 0.2, scheme 0 lowers 0.9 to 0.8 and scheme 1 raises 0.1 to 0.2. The two methods
// are therefore not interchangeable.
float TouchControlsSetupPanel::StoredHeight(int32_t scheme, float slider) const
{
    if (scheme == 0)
        return Lerp(rangeMinScheme0, rangeMaxScheme0, std::min(slider, 1.0f - clampScheme0));
    if (scheme == 1)
        return Lerp(rangeMinScheme1, rangeMaxScheme1, std::max(slider, clampScheme1));
    return Lerp(rangeMinScheme1, rangeMaxScheme1, slider);
}

void TouchControlsSetupPanel::ApplyHeight()
{
    if (!Live(heightSlider))
        return;
    const float y = PreviewHeight(CurrentScheme(), heightSlider->get_Value());
    SetLocalY(heightPreviewA, y, true);
    SetLocalY(heightPreviewB, y, true);
}

// Places one stick and its two anchors. The stick hangs under anchorTwo in scheme 0 and under
// anchorOne otherwise; the anchor that carries it goes to the world height of the reference, and
// the other gets a fixed local height. If any of the three is missing, nothing moves.
void TouchControlsSetupPanel::ArrangeSet(NuvraEngine::GameObject* stick, NuvraEngine::GameObject* anchorOne,
                                         NuvraEngine::GameObject* anchorTwo, bool schemeZero)
{
    if (!Live(stick) || !Live(anchorOne) || !Live(anchorTwo))
        return;
    NuvraEngine::Transform* one = anchorOne->get_transform();
    NuvraEngine::Transform* two = anchorTwo->get_transform();
    NuvraEngine::Transform* home = schemeZero ? two : one;
    // The stick is moved only when its parent really changes, so repeated slider messages do not
    // set its height again.
    if (stick->get_transform()->get_parent() != home)
    {
        stick->get_transform()->set_parent(home);
        SetLocalY(stick, schemeZero ? stickYScheme0 : stickYScheme1, true);
    }
    // A world position, because the reference need not share a parent with the anchors. Without a
    // reference the height is 0.
    const float referenceY = Live(heightReference) ? heightReference->get_transform()->get_position().y : 0.0f;
    if (schemeZero)
    {
        Vector3 local = one->get_localPosition();
        one->set_localPosition(Vector3(local.x, anchorOneYScheme0, local.z));
        Vector3 world = two->get_position();
        two->set_position(Vector3(world.x, referenceY, world.z));
        return;
    }
    Vector3 world = one->get_position();
    // This must come before the next step, which reads the local x that anchorOne gets here. If
    // both anchors share a plain parent, with anchorOne at x 40 and anchorTwo at 70, anchorOne
    // moves to 70 and anchorTwo stays there, so they line up.
    one->set_position(Vector3(two->get_position().x, referenceY, world.z));
    Vector3 local = two->get_localPosition();
    two->set_localPosition(Vector3(one->get_localPosition().x, anchorTwoYScheme1, local.z));
}

// Any scheme other than 0 is arranged like scheme 1.
void TouchControlsSetupPanel::ArrangePreviews()
{
    const bool schemeZero = CurrentScheme() == 0;
    ArrangeSet(setOneStick, setOneAnchorOne, setOneAnchorTwo, schemeZero);
    ArrangeSet(setTwoStick, setTwoAnchorOne, setTwoAnchorTwo, schemeZero);
}

// Places everything that has a fixed position per scheme. The height previews also get a fixed
// height here, which holds until the next slider change lets ApplyHeight work it out from the
// slider.
void TouchControlsSetupPanel::PlacePreviews(int32_t scheme)
{
    const bool other = scheme != 0;
    SetLocalY(schemePreviewA, other ? previewYScheme1 : previewYScheme0, true);
    SetLocalY(schemePreviewB, other ? previewYScheme1 : previewYScheme0, true);
    SetLocalY(heightPreviewA, other ? heightPreviewYScheme1 : heightPreviewYScheme0, true);
    SetLocalY(heightPreviewB, other ? heightPreviewYScheme1 : heightPreviewYScheme0, true);
    if (Live(schemeLabel))
    {
        schemeLabel->set_text(other ? schemeTextScheme1 : schemeTextScheme0);
        // The label is told about its new text explicitly.
        schemeLabel->MarkChanged();
    }
    SetLocalY(setOneRow, other ? rowYScheme1 : rowYScheme0, false);
    SetLocalY(setTwoRow, other ? rowYScheme1 : rowYScheme0, false);
}

// The input controller does the switch and returns the resulting scheme, which drives the
// placement. The indicator is updated after the switch because it reads the scheme from the
// controller; without one, everything is placed for scheme 0.
void TouchControlsSetupPanel::ToggleScheme()
{
    GameAudioManager::PlaySound(NewString(kToggleSound));
    const float slider = Live(heightSlider) ? heightSlider->get_Value() : 0.0f;
    const int32_t scheme = Live(input) ? input->ToggleTouchLayout(slider) : 0;
    UpdateSchemeIndicator();
    PlacePreviews(scheme);
}

void TouchControlsSetupPanel::HideControls()
{
    for (OnScreenControl* control : {controlOne, controlTwo})
        if (Live(control))
            control->Hide(false);
}

// Brings back scheme 0, the default slider value and the default layout, then hides the on-screen
// controls.
void TouchControlsSetupPanel::ResetToDefaults()
{
    // ToggleScheme flips instead of setting a given scheme, so it may run only when the scheme is
    // not already 0.
    if (CurrentScheme() != 0)
        ToggleScheme();
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    // One choice feeds both the slider and the layout reset, so the two come from the same set of
    // defaults.
    const bool alternative = Live(overlay) && overlay->AlternativeTouchDefaults;
    if (Live(heightSlider))
        heightSlider->set_Value(alternative ? defaultSliderAlt : defaultSlider);
    if (TouchControlsConfig* config = TouchControlsConfig::get_Instance(); Live(config))
        config->ResetLayout(alternative);
    HideControls();
    GameAudioManager::PlaySound(NewString(kToggleSound));
}

void TouchControlsSetupPanel::PlaceOpen()
{
    get_transform()->set_position(Vector3(kOpenX, kOpenY, 0.0f));
    get_transform()->set_localScale(Vector3(kOpenScale, kOpenScale, kOpenScale));
    shown = true;
}

// For a panel that is already enabled: it puts the panel back in place and plays the opening
// tweens, without rebuilding the previews as OnEnable does.
void TouchControlsSetupPanel::Open()
{
    PlaceOpen();
    for (Kite::KiteTweener* tween : {openTweenA, openTweenB})
        if (Live(tween))
        {
            tween->set_enabled(true);
            tween->PlayForward();
        }
}

// Returns null when the prefab or the parent is missing or the copy fails; the code that later
// destroys previews tests for that.
NuvraEngine::GameObject* TouchControlsSetupPanel::MakePreview(NuvraEngine::GameObject* prefab,
                                                              NuvraEngine::Transform* parent)
{
    if (!Live(prefab) || !Live(parent))
        return nullptr;
    auto* made = NuvraEngine::Object::Instantiate(prefab, parent->get_position(), NuvraEngine::Quaternion::get_identity());
    if (!Live(made))
        return nullptr;
    auto* preview = static_cast<NuvraEngine::GameObject*>(made);
    NuvraEngine::Transform* t = preview->get_transform();
    // The parent is set first because the local values below are relative to it. They give the
    // copy the parent's position, rotation and scale.
    t->set_parent(parent);
    t->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    t->set_localRotation(NuvraEngine::Quaternion::get_identity());
    t->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    return preview;
}

// Opens the panel with the first set only: the second stick, its row and the second scheme preview
// are switched off.
void TouchControlsSetupPanel::OnEnable()
{
    PlaceOpen();
    for (NuvraEngine::GameObject* hidden : {setTwoStick, setTwoRow})
        if (Live(hidden))
            hidden->SetActive(false);
    if (Live(schemePreviewB))
        schemePreviewB->get_gameObject()->SetActive(false);
    for (Kite::KiteTweener* tween : {openTweenA, openTweenB})
        if (Live(tween))
            tween->set_enabled(true);
    // Copies left from an earlier opening are removed before new ones are made, or enabling the
    // panel again would pile them up.
    for (NuvraEngine::GameObject* old : {previewOne, previewTwo})
        if (Live(old))
            NuvraEngine::Object::Destroy(old);
    previewOne = MakePreview(previewPrefabOne, previewParentOne);
    previewTwo = MakePreview(previewPrefabTwo, previewParentTwo);
    PlayTweens(true);
}

// Playing backwards is the closing move and also removes the previews at once, without waiting for
// the tweens to end.
void TouchControlsSetupPanel::PlayTweens(bool forward)
{
    for (Kite::KiteTweener* tween : {openTweenA, openTweenB})
        if (Live(tween))
            tween->Play(forward);
    if (forward)
        return;
    // Goes through the addresses of the fields so that the fields themselves are cleared, not loop
    // copies, and OnEnable finds no stale previews.
    for (NuvraEngine::GameObject** preview : {&previewOne, &previewTwo})
    {
        if (Live(*preview))
            NuvraEngine::Object::Destroy(*preview);
        *preview = nullptr;
    }
}

// The opening tweens end here too, but then deactivateOnClose is not set and the panel stays up.
// After a confirmation the panel is switched off, which leads to OnDisable and the actual removal.
void TouchControlsSetupPanel::OnTweenFinished()
{
    if (shown && deactivateOnClose)
        get_gameObject()->SetActive(false);
    deactivateOnClose = false;
}

// Being disabled for another reason leaves the panel in the UI manager; only a confirmed close
// asks for its removal.
void TouchControlsSetupPanel::OnDisable()
{
    if (!destroyOnClose)
        return;
    // Cleared before the removal, so a further OnDisable caused by it does not ask for the removal
    // again.
    destroyOnClose = false;
    if (UiManager* ui = Ui())
        ui->DestroyPanel(NewString(SettingsNames::kTouchControlsPanel), 1);
}

void TouchControlsSetupPanel::OnConfirm()
{
    StartCoroutine(ConfirmRoutine());
}

// Saves the layout, waits two frames, then hides the controls, brings back the options and starts
// the closing move. The panel is not removed here: the two close flags leave that to
// OnTweenFinished and OnDisable.
Nuvra::Vorpex::ManagedEnumerator TouchControlsSetupPanel::ConfirmRoutine()
{
    // Scheme and slider are read before the waits, so the saved record matches what was on screen
    // at the moment of confirmation.
    const int32_t scheme = CurrentScheme();
    const float slider = Live(heightSlider) ? heightSlider->get_Value() : 0.0f;
    if (TouchControlsConfig* config = TouchControlsConfig::get_Instance();
        Live(config) && config->get_CurrentLayout() != nullptr)
    {
        // The kept record has the scheme, the slider as the player left it
        // and the clamped height; the sticks' zones stay as the layout had them.
        TouchLayout* layout = config->get_CurrentLayout();
        layout->controlScheme = scheme;
        layout->zoneBlend = slider;
        layout->homeHeight = StoredHeight(scheme, slider);
        config->SaveCurrentLayout();
    }
    co_yield nullptr;
    co_yield nullptr;
    HideControls();
    GameAudioManager::PlaySound(NewString(kCloseSound));
    UiManager* ui = Ui();
    // The layout is already saved by now; without a UI manager only the change of panels is
    // skipped.
    if (ui == nullptr)
        co_return;
    // The options panel is shown in both cases below; a panel not marked as shown additionally
    // brings up the settings sub-panel.
    ui->ShowPanel(NewString(kFirstFollowUpPanel));
    if (shown)
    {
        ui->FadeMenuBackdrop(false, false);
        PlayTweens(false);
        if (GameUiController* tutorial = GameUiController::get_Instance(); Live(tutorial))
            tutorial->set_TouchSetupDone(true);
        // The end of the closing tween reads deactivateOnClose, and the OnDisable that follows
        // reads destroyOnClose. With just the first set, the panel would be hidden but kept.
        destroyOnClose = true;
        deactivateOnClose = true;
    }
    else
    {
        ui->GetOrCreatePanel(NewString(kSecondFollowUpPanel));
    }
    if (Live(ui->FindPanel(NewString(kSetupHintPanel))))
        ui->DestroyPanel(NewString(kSetupHintPanel), 1);
}
} // namespace Game

// The close flags and shown are public for other code but not serialized, so they are not part of
// the panel's data. The same holds for the preview copies and the references fetched in Start.
VORPEX_BEGIN_CLASS(Game::TouchControlsSetupPanel, "Game", "TouchControlsSetupPanel",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_FIELD(setOneAnchorOne, kFieldPublic)
VORPEX_FIELD(setOneAnchorTwo, kFieldPublic)
VORPEX_FIELD(setTwoAnchorOne, kFieldPublic)
VORPEX_FIELD(setTwoAnchorTwo, kFieldPublic)
VORPEX_FIELD(anchorOneYScheme0, kFieldPublic)
VORPEX_FIELD(anchorTwoYScheme1, kFieldPublic)
VORPEX_FIELD(heightSlider, kFieldPublic)
VORPEX_FIELD(defaultSlider, kFieldPublic)
VORPEX_FIELD(defaultSliderAlt, kFieldPublic)
VORPEX_FIELD(schemePreviewA, kFieldPublic)
VORPEX_FIELD(schemePreviewB, kFieldPublic)
VORPEX_FIELD(schemeLabel, kFieldPublic)
VORPEX_FIELD(schemeTextScheme0, kFieldPublic)
VORPEX_FIELD(schemeTextScheme1, kFieldPublic)
VORPEX_FIELD(previewYScheme0, kFieldPublic)
VORPEX_FIELD(previewYScheme1, kFieldPublic)
VORPEX_FIELD(heightPreviewA, kFieldPublic)
VORPEX_FIELD(heightPreviewB, kFieldPublic)
VORPEX_FIELD(heightPreviewYScheme0, kFieldPublic)
VORPEX_FIELD(heightPreviewYScheme1, kFieldPublic)
VORPEX_FIELD(rangeMinScheme0, kFieldPublic)
VORPEX_FIELD(rangeMaxScheme0, kFieldPublic)
VORPEX_FIELD(clampScheme0, kFieldPublic)
VORPEX_FIELD(rangeMinScheme1, kFieldPublic)
VORPEX_FIELD(rangeMaxScheme1, kFieldPublic)
VORPEX_FIELD(clampScheme1, kFieldPublic)
VORPEX_FIELD(setOneStick, kFieldPublic)
VORPEX_FIELD(setTwoStick, kFieldPublic)
VORPEX_FIELD(setOneRow, kFieldPublic)
VORPEX_FIELD(setTwoRow, kFieldPublic)
VORPEX_FIELD(heightReference, kFieldPublic)
VORPEX_FIELD(stickYScheme1, kFieldPublic)
VORPEX_FIELD(stickYScheme0, kFieldPublic)
VORPEX_FIELD(rowYScheme0, kFieldPublic)
VORPEX_FIELD(rowYScheme1, kFieldPublic)
VORPEX_FIELD(openTweenA, kFieldPublic)
VORPEX_FIELD(openTweenB, kFieldPublic)
VORPEX_FIELD(previewPrefabOne, kFieldPublic)
VORPEX_FIELD(previewParentOne, kFieldPublic)
VORPEX_FIELD(previewPrefabTwo, kFieldPublic)
VORPEX_FIELD(previewParentTwo, kFieldPublic)
VORPEX_FIELD(schemeIndicator, kFieldPublic)
VORPEX_FIELD(previewOne, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(previewTwo, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(controlOne, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(controlTwo, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(shown, kFieldPublic | kFieldNotSerialized)
VORPEX_FIELD(destroyOnClose, kFieldPublic | kFieldNotSerialized)
VORPEX_FIELD(deactivateOnClose, kFieldPublic | kFieldNotSerialized)
VORPEX_METHOD(Start)
VORPEX_METHOD(OnEnable)
VORPEX_METHOD(OnDisable)
VORPEX_METHOD(OnSliderChanged)
VORPEX_METHOD(ToggleScheme)
VORPEX_METHOD(ResetToDefaults)
VORPEX_METHOD(OnConfirm)
VORPEX_METHOD(OnTweenFinished)
VORPEX_METHOD(Open)
VORPEX_METHOD(ClearShown)
VORPEX_METHOD(PlayTweens)
VORPEX_END_CLASS()
