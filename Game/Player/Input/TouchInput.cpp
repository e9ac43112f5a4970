// The input controller's touch frame: taps that begin in a tap zone fire
// an action, the touches are split by screen half for the on-screen
// controls, and the settings screen switches between the two layouts of
// the tap band. Positions are centred reference units.

#include "Game/Player/InputController.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Input/HudTouchTargets.h"
#include "Game/Player/Input/TouchControlPlacement.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/World/TouchControls/TouchLayout.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"

namespace Game
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

// Only the width follows the reference resolution; the height is fixed at 1536 units, hence the
// constant half.
Vector2 InputController::GetScreenHalfExtents()
{
    return Vector2(ScreenTimeUtil::get_ReferenceResolution().x * 0.5f, 768.0f);
}

// Built afresh from the fields on each call, so a band moved by AdjustTouchBand or
// ApplyTouchLayout counts from the next zone test on.
TouchGeometry InputController::MakeTouchGeometry()
{
    TouchGeometry geometry;
    geometry.m_DeadBand = touchDeadBand;
    geometry.m_BandBottom = touchBandBottom;
    geometry.m_BandTop = touchBandTop;
    geometry.m_ControlAreaInnerX = controlAreaInnerX;
    geometry.m_ControlAreaTop = controlAreaTop;
    geometry.m_ControlMargin = controlMargin;
    geometry.m_HalfExtents = GetScreenHalfExtents();
    return geometry;
}

// The values are matched to TouchLayouts by position alone. All eight are floats, so a swapped
// pair or a reordered struct would still compile and give a wrong band.
TouchLayouts InputController::MakeTouchLayouts()
{
    return {lowerLayoutTop,    lowerLayoutBottomMin, lowerLayoutBottomMax, lowerLayoutBottomOffset,
            upperLayoutBottom, upperLayoutTopMin,    upperLayoutTopMax,    upperLayoutTopOffset};
}

// With no touches the mouse stands in and index is ignored, which lets the callers treat a held
// button as touch 0.
Vector2 InputController::GetTouchPosition(int32_t index)
{
    using NuvraEngine::Input;
    if (Input::get_touchCount() > 0)
        return ScreenToReference(Input::GetTouch(index).get_position());
    const Vector3 mouse = Input::get_mousePosition();
    return ScreenToReference(Vector2(mouse.x, mouse.y));
}

bool InputController::IsOverHud(bool fromReference, float x, float y)
{
    // The HUD registers its buttons in reference units, so a screen point
    // is converted the other way.
    const Vector2 point = fromReference ? Vector2(x, y) : ScreenToReference(Vector2(x, y));
    return HudTouchTargets::Covers(point);
}

// The UI hit test is given raw screen pixels, unlike HudTouchTargets, which is asked in reference
// units.
bool InputController::IsTouchOverUi(int32_t index)
{
    using NuvraEngine::Input;
    if (Input::get_touchCount() > 0)
        return UICamera::IsOverUi(Input::GetTouch(index).get_position());
    const Vector3 mouse = Input::get_mousePosition();
    return UICamera::IsOverUi(Vector2(mouse.x, mouse.y));
}

int32_t InputController::GetTouchZone(float x, float y)
{
    return TouchZone(MakeTouchGeometry(), x, y, IsOverHud(true, x, y));
}

void InputController::PartitionTouches()
{
    using NuvraEngine::Input;
    TouchCount = Input::get_touchCount();
    // A held mouse button counts as one touch, so the loops here and in ProcessTouch run once for
    // it.
    if (TouchCount == 0 && Input::GetMouseButton(0))
        TouchCount = 1;
    LeftTouchCount = RightTouchCount = 0;
    // New lists replace the old ones on every call, so a reference kept from an earlier frame no
    // longer follows the current touches.
    LeftTouches = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    RightTouches = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t index = 0; index < TouchCount; ++index)
    {
        if (GetTouchPosition(index).x < 0.0f)
        {
            ++LeftTouchCount;
            LeftTouches->Add(index);
        }
        else
        {
            ++RightTouchCount;
            RightTouches->Add(index);
        }
    }
}

void InputController::ProcessTouch()
{
    using NuvraEngine::Input;
    // This must come first, because it sets the TouchCount that the loop below runs on.
    PartitionTouches();
    const bool engineTouches = Input::get_touchCount() > 0;
    std::vector<TouchPoint> taps;
    for (int32_t index = 0; index < TouchCount; ++index)
    {
        // For the mouse, GetMouseButtonDown is true only in the frame of the press, so holding the
        // button does not fire the action again and again.
        const bool began = engineTouches ? Input::GetTouch(index).get_phase() == NuvraEngine::TouchPhase::Began
                                         : Input::GetMouseButtonDown(0);
        const Vector2 position = GetTouchPosition(index);
        // The UI's claim wins: a tap on a button is the button's alone.
        const bool claimed = began && (IsOverHud(true, position.x, position.y) || IsTouchOverUi(index));
        taps.push_back({position, began, claimed});
    }
    // A claimed touch is passed on as m_OverHud, which TouchZone answers with kNoZone, so a later
    // touch in the same frame can still fire.
    const int32_t zone = FirstTappedZone(MakeTouchGeometry(), taps);
    // A tap ends the frame: movement and aim keep last frame's values.
    if (zone == kLeftZone)
    {
        TriggerSecondaryAction();
        return;
    }
    if (zone == kRightZone)
    {
        TriggerPrimaryAction();
        return;
    }
    if (!controlsLocked)
    {
        if (PrimaryTouchControls != nullptr)
            PrimaryTouchControls->UpdateTouch();
        // The secondary lock stops only this update; the aim offset is still read further down.
        if (!secondaryControlsLocked && SecondaryTouchControls != nullptr)
            SecondaryTouchControls->UpdateTouch();
    }
    // A scene without the control sets (scripted input) keeps the movement
    // and the aim it was given.
    if (PrimaryTouchControls != nullptr)
        MoveDirection = PrimaryTouchControls->GetMoveDirection();
    if (SecondaryTouchControls == nullptr)
        return;
    const Vector2 offset = SecondaryTouchControls->GetAimOffset();
    const Vector3 stick(offset.x, offset.y, 0.0f);
    // AimFromTouchStick returns early on a zero stick and would leave the old aim standing, so a
    // centred stick clears AimDirection here instead.
    if (stick != Vector3(0.0f, 0.0f, 0.0f))
        AimFromTouchStick(stick);
    else
        AimDirection = Vector3(0.0f, 0.0f, 0.0f);
}

void InputController::SetControlPlacement(Vector2 primaryPosition, Vector2 secondaryPosition, bool keepPositions)
{
    // While a gamepad is active a new record is made even if one exists, so a holder of the old
    // record does not see the change; otherwise the record is updated in place.
    if (gamepadActive || controlPlacement == nullptr)
        controlPlacement = Nuvra::Vorpex::New<TouchControlPlacement>();
    controlPlacement->primaryPosition = primaryPosition;
    controlPlacement->secondaryPosition = secondaryPosition;
    // Saving comes before the keepPositions test, so the placement is stored even when the control
    // sets are not sent home.
    SaveStoredPlacement({primaryPosition, secondaryPosition});
    if (keepPositions)
        return;
    for (OnScreenControl* controls : {PrimaryTouchControls, SecondaryTouchControls})
        if (controls != nullptr)
            controls->ReturnHome();
}

// Without a usable stored placement controlPlacement stays as it was. A restored one always gets a
// new record, is not written back and does not send the control sets home.
void InputController::RestoreControlPlacement()
{
    const std::optional<StoredPlacement> stored = LoadStoredPlacement();
    if (!stored.has_value())
        return;
    controlPlacement = Nuvra::Vorpex::New<TouchControlPlacement>();
    controlPlacement->primaryPosition = stored->m_Primary;
    controlPlacement->secondaryPosition = stored->m_Secondary;
}

void InputController::AimFromTouchStick(Vector3 stick)
{
    const float length = stick.get_magnitude();
    if (length <= 0.0f)
        return;
    // Dividing by a tenth of the length gives a vector of length 10 whatever the deflection: (0.3,
    // 0.4) has length 0.5, is divided by 0.05 and becomes (6, 8). Only the stick's direction
    // therefore affects the aim.
    const Vector3 u = stick / (length * 0.1f);
    const Vector2 screen = AimOffsetToScreen(Vector2(u.x, u.y));
    AimAt(ScreenToGround(true, screen.x, screen.y));
}

// Changes just the edge that the current layout ties to the slider, while ApplyTouchLayout(t) sets
// both edges and adds the layout's offset. The same t can thus give different bands through the
// two.
void InputController::AdjustTouchBand(float t)
{
    const Vector2 band = AdjustBand(MakeTouchLayouts(), touchLayout, t, GetTouchBand());
    touchBandBottom = band.x;
    touchBandTop = band.y;
}

void InputController::ApplyTouchLayout(float t)
{
    const Vector2 band = LayoutBand(MakeTouchLayouts(), touchLayout, t, GetTouchBand());
    touchBandBottom = band.x;
    touchBandTop = band.y;
}

int32_t InputController::ToggleTouchLayout(float t)
{
    const int32_t next = ToggledLayout(touchLayout);
    if (next == touchLayout)
        return touchLayout;
    // The new number must be stored before the call below, which reads touchLayout to choose the
    // band.
    touchLayout = next;
    ApplyTouchLayout(t);
    return touchLayout;
}

// A null layout changes nothing, neither the placement record nor the preferences.
void InputController::ApplyTouchLayout(TouchLayout* layout, bool keepSticks)
{
    if (layout != nullptr)
        SetControlPlacement(layout->zoneVectorA, layout->zoneVectorB, keepSticks);
}

bool InputController::IsDefaultTouchBand()
{
    // The comparison is exact, so a band that comes within a rounding error of the default still
    // counts as changed.
    return touchBandBottom == defaultTouchBandBottom && touchBandTop == defaultTouchBandTop;
}
} // namespace Game
