/*
 * Moves one floating stick between home, active and released, and turns the finger's offset from
 * it into a movement or aim vector. The public per-frame calls pass through the service slot,
 * whose default service hands them back to the same control's StepTouch, GoHome, ApplyHighlight
 * and Compute methods. StepTouch has to run first in a frame, because the Compute methods read the
 * state, position and held-frame count it leaves. Side 0 works with the input layer's left touches
 * and area, other values with the right ones. Update stands apart from that path: it hides the
 * stick for a gamepad and times taps in fields kept on the input layer.
 */
#include "Game/World/TouchControls/OnScreenControl.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;

namespace
{
OnScreenControlServices s_Sticks;
// constinit makes the slot usable before dynamic initialisers run; the default service keeps no
// state, since each call brings its control.
constinit Nuvra::ServiceSlot<OnScreenControlServices> s_TouchControls(s_Sticks);

// The fourth character's charge is its readiness: while it is full a fresh
// touch on the aiming stick does not turn the character yet.
constexpr int32_t kChargedCharacter = 3;
bool IsFourthCharacterReady()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_SelectedCharacter() != kChargedCharacter)
        return false;
    // The cast gives null both for a missing player and for one of another class, so either counts
    // as not ready.
    auto* character = dynamic_cast<LevelingCharacter*>(registry->GetPlayer());
    return character != nullptr && character->IsCharged();
}

bool IsTapTimingMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr && flow->get_GameMode() == 1 && GetUiServices().GetGameUiState() == 2;
}

// Touch phases and mouse button edges folded into the three cases StepTouch handles.
enum class Phase
{
    Began,
    Moved,
    Ended
};

// The mouse is asked only when there are no touches, and touchIndex is then ignored. Moved is also
// the answer when no button changed at all, so the caller must already know that something is
// pressed in the zone.
Phase PhaseOf(int32_t touchIndex)
{
    using NuvraEngine::Input;
    using NuvraEngine::TouchPhase;
    if (Input::get_touchCount() > 0)
    {
        switch (Input::GetTouch(touchIndex).get_phase())
        {
        case TouchPhase::Began:
            return Phase::Began;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            return Phase::Ended;
        // A stationary finger lands here too, so it keeps counting held frames.
        default:
            return Phase::Moved;
        }
    }
    if (Input::GetMouseButtonDown(0))
        return Phase::Began;
    if (Input::GetMouseButtonUp(0))
        return Phase::Ended;
    return Phase::Moved;
}
} // namespace

// These call the Step, Go, Apply and Compute methods directly; the control's own UpdateTouch or
// ReturnHome would come back through the slot and recurse without end.
void OnScreenControlServices::UpdateTouch(OnScreenControl* control) { control->StepTouch(); }
void OnScreenControlServices::ReturnHome(OnScreenControl* control) { control->GoHome(); }
void OnScreenControlServices::SetHighlight(OnScreenControl* control, bool on) { control->ApplyHighlight(on); }
Vector3 OnScreenControlServices::GetMoveDirection(OnScreenControl* control) { return control->ComputeMoveDirection(); }
Vector2 OnScreenControlServices::GetAimOffset(OnScreenControl* control) { return control->ComputeAimOffset(); }

OnScreenControlServices& GetOnScreenControlServices() { return s_TouchControls.Get(); }
OnScreenControlServices* SetOnScreenControlServices(OnScreenControlServices* services)
{
    return s_TouchControls.Install(services);
}

void OnScreenControl::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Must not be zero on a movement stick, or RotatedOffset gives no movement.
    outputDivisor = 0.66f;
    yawOffset = 10.0f;
}

// Fetches the layer on first use and can still return null. Inside the class this name hides the
// engine's Input class.
InputController* OnScreenControl::Input()
{
    if (input == nullptr)
        input = InputController::get_Instance();
    return input;
}

void OnScreenControl::Start()
{
    if (!NuvraEngine::Application::get_isPlaying())
        return;
    input = InputController::get_Instance();
    cameraPivot = FindCameraPivot();
    // A layout applied before Start has already set the home; placing again would discard its
    // height.
    if (!placed)
        PlaceAtHome();
    state = kHome;
    hiddenByMenu = true;
    // Hidden without the request flag, so a later Show(false) can bring the stick up.
    Hide(false);
}

NuvraEngine::Transform* OnScreenControl::FindCameraPivot()
{
    GameObject* pivot = GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraPivotObject));
    return NuvraEngine::Object::op_Implicit(pivot) ? pivot->get_transform() : nullptr;
}

// The sticks outlive the scene they started in, the pivot does not: after a
// scene change the cached pivot is a destroyed object, so it is looked up
// again (and the stick turns by its own offset alone while there is none).
NuvraEngine::Transform* OnScreenControl::CameraPivot()
{
    if (!NuvraEngine::Object::op_Implicit(cameraPivot))
        cameraPivot = FindCameraPivot();
    return cameraPivot;
}

// A stick authored without separate graphics is its own visual.
GameObject* OnScreenControl::Visual() { return visual != nullptr ? visual : get_gameObject(); }

// Changes only visibility and, with remember, a latch that makes Show(false) do nothing until
// Show(true) clears it. The touch state is untouched.
void OnScreenControl::Hide(bool remember)
{
    Visual()->SetActive(false);
    if (remember)
        hiddenByRequest = true;
}

void OnScreenControl::Show(bool force)
{
    if (force)
        hiddenByRequest = false;
    else if (hiddenByRequest)
        return;
    Visual()->SetActive(true);
    // Showing also moves the stick home, so a caller that wants it elsewhere must move it after
    // Show.
    MoveTo(homePosition);
}

void OnScreenControl::HideFromMenu()
{
    hiddenByMenu = true;
    Hide(false);
}

// An earlier Hide(true) still wins here, because Show is not forced.
void OnScreenControl::ShowFromMenu()
{
    hiddenByMenu = false;
    Show(false);
}

void OnScreenControl::ApplyHighlight(bool on)
{
    // The old instance goes first, so repeated calls never stack highlights, and the early return
    // below leaves no pointer to a destroyed object.
    if (highlightInstance != nullptr)
    {
        NuvraEngine::Object::Destroy(highlightInstance);
        highlightInstance = nullptr;
    }
    InputController* layer = Input();
    const bool gamepad = layer != nullptr && layer->get_GamepadActive();
    if (!on || gamepad || highlightPrefab == nullptr)
    {
        highlightShown = false;
        return;
    }
    NuvraEngine::Object* copy = NuvraEngine::Object::Instantiate(
        highlightPrefab, get_transform()->get_position(), NuvraEngine::Quaternion::get_identity());
    // A prefab that is not a game object is a set-up error.
    highlightInstance = NuvraEngine::CheckedCast<GameObject>(copy);
    highlightInstance->get_transform()->set_parent(get_transform());
    // Centres the copy on the stick now that the position is relative to its parent.
    highlightInstance->get_transform()->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
    highlightShown = true;
}

// Half the reference width beyond 1024 is added away from the centre. At width 2732 extra is 1366
// - 1024 = 342, so x = 700 becomes 1042 and x = -700 becomes -1042; at 2048 nothing shifts. Only
// homePosition changes, and the stick follows at its next move home.
void OnScreenControl::ComputeHome(float x, float y)
{
    const float extra = ScreenTimeUtil::get_ReferenceResolution().x * 0.5f - 1024.0f;
    homePosition = Vector2(x >= 0.0f ? x + extra : x - extra, y);
}

void OnScreenControl::PlaceAtSchemeHome(int32_t scheme)
{
    const Vector2 home = scheme != 0 ? homeScheme1 : homeScheme0;
    ComputeHome(home.x, home.y);
    MoveTo(homePosition);
    // Tells Start that the home is already set.
    placed = true;
}

void OnScreenControl::PlaceAtHome()
{
    InputController* layer = Input();
    PlaceAtSchemeHome(layer != nullptr ? layer->get_InputDeviceKind() : 0);
}

// PlaceAtHome recomputes x for the current device kind and would overwrite y, so the height is set
// after it.
void OnScreenControl::SetHomeHeight(float y)
{
    PlaceAtHome();
    homePosition = Vector2(homePosition.x, y);
    MoveTo(homePosition);
}

void OnScreenControl::GoHome()
{
    Show(false);
    state = kHome;
    // Needed although Show moves home too: Show returns early while the stick is hidden by
    // request.
    MoveTo(homePosition);
}

// Leaves the stick where it is, hidden; StepTouch counts the timer up to returnDelay and then
// sends it home.
void OnScreenControl::Release()
{
    Hide(false);
    state = kReleased;
    releaseTimer = 0.0f;
}

void OnScreenControl::MoveTo(Vector2 p) { get_transform()->set_localPosition(Vector3(p.x, p.y, 0.0f)); }

Vector2 OnScreenControl::Position()
{
    const Vector3 p = get_transform()->get_localPosition();
    return Vector2(p.x, p.y);
}

// Zero without an input layer, which also ends StepTouch early.
int32_t OnScreenControl::ZoneTouchCount()
{
    InputController* layer = Input();
    if (layer == nullptr)
        return 0;
    return side == 0 ? layer->LeftTouchCount : layer->RightTouchCount;
}

// Returns a touch index, not a finger id, and index 0 for an empty list. The input layer must
// exist, so callers check that first.
int32_t OnScreenControl::ZoneFirstTouch()
{
    InputController* layer = Input();
    auto* list = side == 0 ? layer->LeftTouches : layer->RightTouches;
    return list != nullptr && list->GetCount() > 0 ? (*list)[0] : 0;
}

bool OnScreenControl::InZone(Vector2 p)
{
    return side == 0 ? Input()->IsInLeftControlArea(p.x, p.y) : Input()->IsInRightControlArea(p.x, p.y);
}

Vector2 OnScreenControl::ClampToZone(Vector2 p)
{
    return side == 0 ? Input()->ClampLeftControl(p) : Input()->ClampRightControl(p);
}

Vector2 OnScreenControl::FingerPosition() { return InputController::GetTouchPosition(ZoneFirstTouch()); }

void OnScreenControl::PlaceAt(Vector2 q)
{
    // Show comes before MoveTo because it puts the stick at home.
    Show(false);
    state = kActive;
    MoveTo(q);
    PlayerCharacter* player = EntityRegistry::get_Instance() != nullptr ? EntityRegistry::get_Instance()->GetPlayer()
                                                                       : nullptr;
    // Seeds the fallback direction with the player's facing, for a finger that stays inside the
    // aiming dead zone.
    if (player != nullptr && player->get_BodyTransform() != nullptr)
        lastMoveDirection = player->get_BodyTransform()->get_forward();
}

void OnScreenControl::FollowFinger(Vector2 finger)
{
    const Vector2 d = Position() - finger;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    // Also covers a finger exactly on the stick, so the division below never sees a zero length.
    if (lengthSquared <= dragRadius * dragRadius)
        return;
    const float length = std::sqrt(lengthSquared);
    // Leaves the stick dragRadius behind the finger on the same line. With radius 100, stick at 0
    // and finger at x = 250, d is -250 and the new x is 250 - 250 * 0.4 = 150, before the clamp to
    // the zone.
    MoveTo(ClampToZone(finger + d * (dragRadius / length)));
}

void OnScreenControl::StepTouch()
{
    // Runs before the touch checks, so the delay also counts down while no finger is in the zone.
    if (state == kReleased)
    {
        releaseTimer += NuvraEngine::Time::get_deltaTime();
        if (releaseTimer >= returnDelay)
            ReturnHome();
    }
    // An active stick is released here when its touches vanish without an Ended phase being seen.
    if (Input() == nullptr || ZoneTouchCount() == 0)
    {
        if (state == kActive)
            Release();
        return;
    }
    const int32_t touch = ZoneFirstTouch();
    const Vector2 p = InputController::GetTouchPosition(touch);
    const bool inZone = InZone(p);
    const bool resting = state == kReleased || state == kHome;
    // A finger on the UI is the UI's: a resting control does not come to it.
    const bool place = resting && inZone && !InputController::IsTouchOverUi(touch);
    switch (PhaseOf(touch))
    {
    case Phase::Began:
        if (highlightShown && side == 1)
            SetHighlight(false);
        // The frame of the touch counts as 0; the aiming rules compare against this count.
        heldFrames = 0;
        if (place)
            PlaceAt(ClampToZone(p));
        break;
    case Phase::Moved:
        // Counts before the stick is active as well, so a finger dragged into the zone may arrive
        // with the short-touch frames already used up.
        ++heldFrames;
        if (state == kActive)
        {
            if (inZone)
                FollowFinger(p);
            else
                Release();
        }
        else if (place)
            PlaceAt(ClampToZone(p));
        break;
    case Phase::Ended:
        if (state == kActive)
            Release();
        break;
    }
}

// Lays the screen offset on the XZ plane and turns it by the camera yaw plus yawOffset. The aiming
// side gets it at full length, which the dead zone is compared with; the movement side gets a
// length of at most 1.
Vector2 OnScreenControl::RotatedOffset()
{
    const Vector2 v = FingerPosition() - Position();
    NuvraEngine::Transform* pivot = CameraPivot();
    const float pivotYaw = pivot != nullptr ? pivot->get_localEulerAngles().y : 0.0f;
    const Vector3 turned =
        NuvraEngine::Quaternion::Euler(0.0f, pivotYaw + yawOffset, 0.0f) * Vector3(v.x, 0.0f, v.y);
    Vector2 r(turned.x, turned.z);
    if (side != 0)
        return r;
    // A zero divisor or drag radius would turn the direction into NaN and
    // walk the player into it: such a stick gives no output instead.
    if (outputDivisor == 0.0f)
        return Vector2(0.0f, 0.0f);
    r = r / outputDivisor;
    // With dragRadius 100 and divisor 0.66, an offset of 33 becomes 50 and gives 0.5, one of 66
    // becomes 100 and gives 1, and longer ones are divided by their own length.
    const float scale = std::max(dragRadius, r.get_magnitude());
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return Vector2(0.0f, 0.0f);
    return r / scale;
}

Vector3 OnScreenControl::ComputeMoveDirection()
{
    if (state != kActive || Input() == nullptr)
        return Vector3(0.0f, 0.0f, 0.0f);
    const Vector2 r = RotatedOffset();
    const Vector3 dir(r.x, 0.0f, r.y);
    if (side == 1)
    {
        if (heldFrames <= 2 && IsFourthCharacterReady())
            return Vector3(0.0f, 0.0f, 0.0f);
        // Inside the dead zone frames 0 to 2 give nothing; from frame 3 the last direction outside
        // it holds, or the player's facing if there was none in this touch.
        if (dir.x * dir.x + dir.z * dir.z < deadZone * deadZone)
            return heldFrames < 3 ? Vector3(0.0f, 0.0f, 0.0f) : lastMoveDirection;
    }
    lastMoveDirection = dir;
    return dir;
}

// Unlike the movement, this offset is neither turned nor scaled. The aiming side holds its last
// offset inside the dead zone from frame 3 on.
Vector2 OnScreenControl::ComputeAimOffset()
{
    if (state != kActive || Input() == nullptr)
        return Vector2(0.0f, 0.0f);
    const Vector2 v = FingerPosition() - Position();
    if (side == 0 || v.x * v.x + v.y * v.y >= deadZone * deadZone)
    {
        lastAimOffset = v;
        return v;
    }
    return heldFrames > 2 ? lastAimOffset : Vector2(0.0f, 0.0f);
}

void OnScreenControl::Update()
{
    InputController* layer = Input();
    if (layer != nullptr && layer->get_GamepadActive())
    {
        // Repeated each frame while the gamepad is active, and sets neither hidden flag.
        Visual()->SetActive(false);
        SetHighlight(false);
    }
    if (!NuvraEngine::Application::get_isPlaying())
    {
        // Outside play the stick sits at the authored position, without the wide-screen shift.
        MoveTo(homeScheme0);
        return;
    }
    UpdateTapTiming();
}

// A negative tapTimer means no tap is being timed. Only side 1 runs this, as the timer lives on
// the shared input layer.
void OnScreenControl::UpdateTapTiming()
{
    InputController* layer = Input();
    if (layer == nullptr || side != 1 || !IsTapTimingMode())
        return;
    using NuvraEngine::Input;
    // From the using line above, Input means the engine class, so the layer had to be fetched
    // before it.
    const int32_t touches = Input::get_touchCount();
    if (touches == 0 && layer->tapTimer < 0.0f)
        return;
    if (layer->tapTimer < 0.0f)
    {
        if (ZoneTouchCount() > 0 && touches > 0)
        {
            // The finger id is kept because a touch's index can change when another finger lifts.
            layer->tapFingerId = Input::GetTouch(ZoneFirstTouch()).get_fingerId();
            layer->tapTimer = 0.0f;
        }
        return;
    }
    for (int32_t index = 0; index < touches; ++index)
        if (Input::GetTouch(index).get_fingerId() == layer->tapFingerId)
        {
            layer->tapTimer += NuvraEngine::Time::get_deltaTime();
            return;
        }
    // Reached once the finger is gone. With a limit of 0.2, three further frames of 0.02 give 0.06
    // and raise a click; a longer press raises none.
    if (layer->tapTimer < layer->maxTapDuration)
        GetUiServices().RaisePointerClick(layer->tapTimer);
    // Back to idle in both cases, or the click would be raised again next frame.
    layer->tapTimer = -1.0f;
}
} // namespace Game

// The tuning values are public fields; run-time state is marked as not serialized, so it is not
// stored with the scene.
VORPEX_BEGIN_CLASS(Game::OnScreenControl, "Game", "OnScreenControl", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(lastAimOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastMoveDirection, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(dragRadius, kFieldPublic)
    VORPEX_FIELD(outputDivisor, kFieldPublic)
    VORPEX_FIELD(returnDelay, kFieldPublic)
    VORPEX_FIELD(deadZone, kFieldPublic)
    VORPEX_FIELD(side, kFieldPublic)
    VORPEX_FIELD(yawOffset, kFieldPublic)
    VORPEX_FIELD(homeScheme0, kFieldPublic)
    VORPEX_FIELD(homeScheme1, kFieldPublic)
    VORPEX_FIELD(highlightShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(visual, kFieldPublic)
    VORPEX_FIELD(highlightPrefab, kFieldPublic)
    VORPEX_FIELD(highlightInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(input, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cameraPivot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(heldFrames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(placed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(homePosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(state, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(releaseTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hiddenByMenu, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hiddenByRequest, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(margin, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Hide)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(HideFromMenu)
    VORPEX_METHOD(ShowFromMenu)
    VORPEX_METHOD(ReturnHome)
    VORPEX_METHOD(Release)
    VORPEX_METHOD(SetHomeHeight)
    VORPEX_METHOD(SetHome)
VORPEX_END_CLASS()
