// The input controller's dash targets: a selection begun by the player,
// polled each frame until its points exist, with the direction marker in
// the world and refused points marked on the HUD. The rules are the
// plain DashTargeting step; here the pointer becomes ground points.

#include "Game/Player/InputController.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Presentation/AimHintLabel.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Camera/CameraLens.h"
#include "Game/Player/Character/DashNames.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
PlayerCharacter* TargetingPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    return registry->GetPlayer();
}

bool Exists(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

Vector2 InputController::WorldToReference(Vector3 point)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const Vector3 screen =
        CameraLens::WorldToScreenPoint(registry != nullptr ? registry->FindCameraObject() : nullptr, point);
    return ScreenToReference(Vector2(screen.x, screen.y));
}

// Moves the origin to the screen's centre and divides by the pixels per unit: at 1920 by 1080 with
// a scale of 2, pixel (1160, 740) becomes (100, 100). A scale of 0 or less gives the default
// vector instead of a division.
Vector2 InputController::ScreenToReference(Vector2 pixels)
{
    const float perUnit = ScreenTimeUtil::GetScreenScale();
    if (perUnit <= 0.0f)
        return Vector2();
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    return Vector2((pixels.x - width * 0.5f) / perUnit, (pixels.y - height * 0.5f) / perUnit);
}

// The ray starts 5 above the point and runs 20 down, so it finds floors from 5 above to 15 below
// it. The nearest hit on the two layers decides: anything there without the floor tag makes the
// point unwalkable, as does no hit.
bool InputController::IsWalkablePoint(Vector3 point)
{
    NuvraEngine::RaycastHit hit;
    const int32_t mask = (1 << GameUtil::get_Layer7()) | (1 << GameUtil::get_Layer9());
    if (!NuvraEngine::Physics::Raycast(point + Vector3(0.0f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 20.0f,
                                       mask))
        return false;
    return hit.get_collider()->CompareTag(NewString(Names::kFloorTag));
}

void InputController::BeginDashTargeting(int32_t markerKind, bool showHint, int32_t hintKind)
{
    m_Targeting.Begin();
    // Begin works on the plain targeting state, so the public list is refreshed at once and
    // callers do not see points of the previous selection.
    SyncDashTargets();
    // A hint kind of 0 resets the selection and stops there, with no hint, targeting state or slow
    // motion.
    if (hintKind == 0)
        return;
    if (DebugOverlay::IsVisible() || showHint)
    {
        // This flag turns off the press reading in UpdateDashTargeting, so the point has to come
        // from AddDashTargetAtCursor, which clears the flag again.
        m_Targeting.m_TargetPicked = true;
        GetUiServices().GetOrCreatePanel(NewString(ActionNamesText::kTargetingHintPanel));
        if (AimHintLabel* hint = AimHintLabel::get_Instance())
            hint->Show(hint->HintFor(hintKind));
    }
    GetUiServices().ShowTargetingState(markerKind);
    PlayerCharacter* player = TargetingPlayer();
    UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
    LeveledUpgrade* current = slots != nullptr ? slots->get_Current() : nullptr;
    const bool ability = markerKind == 1 && current != nullptr && current->cancellable;
    const bool padSlow = (slowMotionTargetingWithGamepad || stickAimInSlowMotion) && gamepadActive;
    // The second argument is false only when the debug overlay alone is the reason for slow
    // motion.
    if (player != nullptr && (padSlow || ability || DebugOverlay::IsVisible()))
        player->SetSlowMotion(true, padSlow || ability);
}

// Meant to be called every frame until it answers true. It gathers the pointer as ground points,
// lets m_Targeting.Update apply the rules, then carries the result over to the list, the HUD and
// the marker. Completion also ends slow motion and removes the hint.
bool InputController::UpdateDashTargeting(int32_t expectedPoints, bool useAimHeight, bool checkWalkable, bool keepAim)
{
    m_Targeting.m_Blocked = targetingBlocked;
    m_Targeting.m_RequireMinDrag = requireMinDrag;
    m_Targeting.m_MinDragDistance = minDragDistance;
    m_Targeting.m_MarkerLength = markerLength;
    TargetingInput frame;
    Vector2 press;
    // The press is read only when the step will look at it: a press read
    // by GetPointerPress takes its finger for the drag.
    const bool wantsPress = expectedPoints != 0 && !targetingBlocked && !m_Targeting.m_TargetPicked &&
                            (m_Targeting.m_Points.empty() || m_Targeting.m_AwaitNewPress);
    if (wantsPress && GetPointerPress(press))
    {
        frame.m_Press = true;
        frame.m_PressPoint = ScreenToGround(useAimHeight, press.x, press.y);
        frame.m_PressWalkable = !checkWalkable || IsWalkablePoint(frame.m_PressPoint);
    }
    // Read after the press, because GetPointerPress stores the finger that this call looks for; in
    // the other order a new touch would be missed on its first frame.
    frame.m_PointerDown = UpdateDragPoint(useAimHeight, frame.m_DragPoint);
    if (PlayerCharacter* player = TargetingPlayer())
        frame.m_PlayerPosition = player->get_transform()->get_position();
    const size_t before = m_Targeting.m_Points.size();
    const TargetingFrame result = m_Targeting.Update(expectedPoints, checkWalkable, frame);
    // The list is rebuilt when the number of points changes, not on every frame.
    if (m_Targeting.m_Points.size() != before)
        SyncDashTargets();
    if (result.m_Refused)
        RefuseTarget(result.m_RefusedPoint);
    // Runs before the completion test so that the marker also follows the state on the last frame.
    ShowTargetMarker();
    if (!result.m_Complete)
        return false;
    // With no points expected, completion leaves slow motion, hint, cursor mode and aim sounds as
    // they are.
    if (expectedPoints == 0)
        return true;
    GetUiServices().TryStartScreenTransition(-1.0f);
    if (PlayerCharacter* player = TargetingPlayer())
        player->SetSlowMotion(false, false);
    HideTargetingHint();
    if (AimHintLabel* hint = AimHintLabel::get_Instance())
        hint->Dismiss();
    // A caller that keeps aiming gets the cursor mode and the looping aim sounds left running.
    if (keepAim)
        return true;
    GetUiServices().SetCursorMode(0);
    GameAudioManager::StopSound(NewString(ActionSounds::kAbilityAimLoop));
    GameAudioManager::StopSound(NewString(ActionSounds::kDashAimLoop));
    return true;
}

// Adds a point without going through m_Targeting.Update, so it must refresh the list itself.
// Walkability is not tested here; TryTargetAtCursor does that.
void InputController::AddDashTargetAtCursor(bool useAimHeight, bool placeMarker, bool snap)
{
    Vector3 point = ScreenToGround(useAimHeight, cursorPosition.x, cursorPosition.y);
    if (snap && IsAimAssistEnabled())
        point = SnapToEnemy(point);
    m_Targeting.m_Points.push_back(point);
    SyncDashTargets();
    m_Targeting.m_TargetPicked = false;
    if (!placeMarker)
        return;
    PlaceTargetMarker();
    m_Targeting.m_AwaitNewPress = false;
}

// Only tests the cursor's point and adds nothing. A refused point still sets m_TargetPicked, so
// pointer presses stay ignored afterwards.
bool InputController::TryTargetAtCursor(bool useAimHeight, bool checkWalkable)
{
    const Vector3 point = ScreenToGround(useAimHeight, cursorPosition.x, cursorPosition.y);
    m_Targeting.m_TargetPicked = true;
    if (!checkWalkable || IsWalkablePoint(point))
        return true;
    RefuseTarget(point);
    return false;
}

void InputController::PlaceTargetMarker()
{
    // Done before the empty check, so the hint and the aim modes end even when there is no point
    // to mark.
    HideTargetingHint();
    if (m_Targeting.m_Points.empty())
        return;
    PlayerCharacter* player = TargetingPlayer();
    PlayerCharacter* owner = player;
    UpgradeSlotTable* slots = owner != nullptr ? owner->get_UpgradeSlots() : nullptr;
    LeveledUpgrade* current = slots != nullptr ? slots->get_Current() : nullptr;
    // The line ability without its line flag draws the bar sideways.
    m_Targeting.m_MarkerUsesRight = current != nullptr && current->targetingKind == 2 && !current->cursorAimed;
    m_Targeting.PlaceMarker(player != nullptr ? player->get_transform()->get_position() : Vector3());
    // The old instance goes before a new one is made, which keeps the scene to one marker. Without
    // a prefab markerInstance stays null and ShowTargetMarker has nothing to place.
    DestroyTargetMarker();
    if (Exists(markerPrefab))
        markerInstance = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(markerPrefab));
    ShowTargetMarker();
}

void InputController::DestroyTargetMarker()
{
    if (Exists(markerInstance))
        NuvraEngine::Object::Destroy(markerInstance);
    markerInstance = nullptr;
}

bool InputController::GetPointerPress(Vector2& screenPoint)
{
    using NuvraEngine::Input;
    for (int32_t index = 0; index < Input::get_touchCount(); ++index)
    {
        const NuvraEngine::Touch touch = Input::GetTouch(index);
        // A press on the UI is the UI's: it is no target point.
        if (touch.get_phase() != NuvraEngine::TouchPhase::Began || IsTouchOverUi(index))
            continue;
        screenPoint = touch.get_position();
        targetingFingerId = touch.get_fingerId();
        return true;
    }
    // Without touches IsTouchOverUi(0) tests the mouse: a click on the UI is the UI's.
    const bool mousePress = Input::GetMouseButtonDown(0) && !(Input::get_touchCount() == 0 && IsTouchOverUi(0));
    // A pending press counts even when the mouse click was rejected for being over the UI. Both
    // use the cursor's position and leave targetingFingerId unchanged.
    if (mousePress || pointerPressPending)
    {
        screenPoint = cursorPosition;
        return true;
    }
    screenPoint = Vector2();
    return false;
}

// In pointer mode the point follows the cursor whether or not a button is held, and the answer
// tells if one is. In touch mode both depend on the finger that began the press.
bool InputController::UpdateDragPoint(bool useAimHeight, Vector3& dragPoint)
{
    using NuvraEngine::Input;
    if (pointerMode)
    {
        dragPoint = ScreenToGround(useAimHeight, cursorPosition.x, cursorPosition.y);
        return Input::GetMouseButton(0) || Input::GetButton(NewString(ActionNamesText::kPrimaryActionBinding));
    }
    for (int32_t index = 0; index < Input::get_touchCount(); ++index)
    {
        const NuvraEngine::Touch touch = Input::GetTouch(index);
        // Matched by finger id, since a touch's index can change when another finger lifts.
        if (touch.get_fingerId() != targetingFingerId)
            continue;
        dragPoint = ScreenToGround(useAimHeight, touch.get_position().x, touch.get_position().y);
        return true;
    }
    // The finger is gone: the drag ends where it was last seen.
    dragPoint = m_Targeting.m_DragPoint;
    return false;
}

void InputController::RefuseTarget(Vector3 point)
{
    GameAudioManager::PlaySound(NewString(ActionSounds::kTargetRefused));
    GetUiServices().ShowRefusalMarker(WorldToReference(point));
}

// Makes the world object follow m_Targeting.m_Marker: clearing its m_Exists is enough to have the
// instance destroyed on the next call. The scale is set equally on all three axes and replaces the
// prefab's own.
void InputController::ShowTargetMarker()
{
    if (!m_Targeting.m_Marker.m_Exists)
    {
        DestroyTargetMarker();
        return;
    }
    if (!Exists(markerInstance))
        return;
    NuvraEngine::Transform* marker = markerInstance->get_transform();
    marker->set_forward(m_Targeting.m_Marker.m_Forward);
    marker->set_position(m_Targeting.m_Marker.m_Position);
    marker->set_localScale(Vector3(1.0f, 1.0f, 1.0f) * m_Targeting.m_Marker.m_Scale);
}

// Does more than hide the panel: it also cancels the aim modes, so each caller ends them too.
void InputController::HideTargetingHint()
{
    GetUiServices().DestroyPanel(NewString(ActionNamesText::kTargetingHintPanel), 0);
    CancelAimModes();
}

// Copies one way, from m_Targeting.m_Points to the list, so points added to DashTargets directly
// are lost at the next call. An existing list is refilled and not replaced, so code holding it
// sees the new points.
void InputController::SyncDashTargets()
{
    // A caller may have handed in no list at all.
    if (DashTargets == nullptr)
        DashTargets = Nuvra::Vorpex::New<System::Collections::Generic::List<Vector3>>();
    DashTargets->Clear();
    for (const Vector3& point : m_Targeting.m_Points)
        DashTargets->Add(point);
}
} // namespace Game
