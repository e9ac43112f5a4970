// The pointer tooltip's delayed show, its placement inside the screen and
// its hiding once the pointer moves away.

#include "Game/UI/Panels/PointerTooltip.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Player/InputController.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

constexpr const char* kEmptyText = "";

template <class T> bool Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// A missing box counts as size zero, so it adds nothing to the edge tests in PlaceBubble.
Vector3 SizeOf(NuvraEngine::BoxCollider* box)
{
    return Live(box) ? box->get_size() : Vector3(0.0f, 0.0f, 0.0f);
}

Vector3 LocalOf(NuvraEngine::Component* component)
{
    return Live(component) ? component->get_transform()->get_localPosition() : Vector3(0.0f, 0.0f, 0.0f);
}

float Distance(Vector3 a, Vector3 b)
{
    return (a - b).get_magnitude();
}
} // namespace

void PointerTooltip::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    maxWidth = 1000;
    defaultDelay = 4.0f;
    watchDelay = 0.5f;
    firstShow = true;
}

// The width is fitted once, in a routine, because it has to wait for the end of the frame.
void PointerTooltip::Start()
{
    StartCoroutine(FitWidthRoutine());
}

void PointerTooltip::UseFreeWidth(bool freeWidth)
{
    if (!Live(label))
        return;
    if (freeWidth)
    {
        // In this mode the label's width is left alone; only the fixed mode below forces it to
        // maxWidth.
        label->SetIntSettingLogged(kFreeWidthOverflow);
        return;
    }
    label->SetIntSettingLogged(kFixedWidthOverflow);
    label->set_Width(maxWidth);
}

void PointerTooltip::SetTextKey(System::String* key)
{
    SetText(Localization::Get(key));
}

void PointerTooltip::SetText(System::String* text)
{
    if (!Live(label))
        return;
    label->set_text(text);
    label->MarkChanged();
}

void PointerTooltip::ClearText()
{
    SetText(NewString(kEmptyText));
}

void PointerTooltip::ShowAfter(float delay)
{
    // A new request replaces one still counting down, so two show routines never share showTimer.
    if (showRoutine != nullptr)
        StopCoroutine(showRoutine);
    showTimer = 0.0f;
    // kDefaultDelayRequest is a marker compared exactly, not a time; any other value is used as
    // the delay itself.
    showRoutine = StartCoroutine(ShowRoutine(delay == kDefaultDelayRequest ? defaultDelay : delay));
}

// Cancels a pending show as well as a visible bubble, so a tooltip hidden during its delay does
// not appear later.
void PointerTooltip::Hide()
{
    if (showRoutine != nullptr)
        StopCoroutine(showRoutine);
    if (watchRoutine != nullptr)
        StopCoroutine(watchRoutine);
    showRoutine = nullptr;
    watchRoutine = nullptr;
    showTimer = 0.0f;
    if (Live(bubble))
        bubble->SetActive(false);
}

bool PointerTooltip::get_PointerMovedAway()
{
    // The comparison is strict. With a threshold of 10, a move of (6, 8) is exactly 10 and keeps
    // the bubble, while (6, 9), about 10.8, hides it.
    return Distance(pointerNow, pointerAtShow) > moveAwayDistance;
}

// Follows whichever device is active, the gamepad's cursor or the mouse. Placement and watching
// both read it, so they compare like with like.
Vector3 PointerTooltip::PointerPosition()
{
    InputController* input = InputController::get_Instance();
    if (Live(input) && input->get_GamepadActive())
    {
        const NuvraEngine::Vector2 cursor = input->get_CursorPosition();
        return Vector3(cursor.x, cursor.y, 0.0f);
    }
    return NuvraEngine::Input::get_mousePosition();
}

void PointerTooltip::PlaceBubble(Vector3 position)
{
    if (!Live(bubble))
        return;
    NuvraEngine::Transform* place = bubble->get_transform();
    place->set_localPosition(position);
    // The box is taken to reach right and down from the position, and each edge's limit is its
    // inner side. With x 800, width 300 and a right edge at 960 that is 20 wide, 1100 passes the
    // limit of 950, so right is true. With y -450, height 120 and a bottom edge at -540 that is 20
    // high, -570 lies under -530, so below is true.
    const bool right =
        position.x + SizeOf(widthBox).x > LocalOf(rightEdge).x - SizeOf(rightEdge).x * 0.5f;
    const bool below =
        position.y - SizeOf(heightBox).y < LocalOf(bottomEdge).y + SizeOf(bottomEdge).y * 0.5f;
    NuvraEngine::Transform* offset = right ? (below ? offsetRightBelow : offsetRight)
                                           : (below ? offsetBelow : offsetFits);
    // The chosen offset is subtracted: an offset of (300, 0) moves a bubble from x 800 to 500.
    // Without a live offset it stays at the position passed in.
    place->set_localPosition(position - (Live(offset) ? offset->get_localPosition() : Vector3(0.0f, 0.0f, 0.0f)));
}

Nuvra::Vorpex::ManagedEnumerator PointerTooltip::ShowRoutine(float delay)
{
    // Counts unscaled time, so the tooltip also appears while the game is paused. The test
    // includes equality, so even a delay of 0 waits at least one frame.
    while (showTimer <= delay)
    {
        showTimer += NuvraEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    if (Live(bubble) && !bubble->get_activeInHierarchy())
        bubble->SetActive(true);
    // The first show waits one more frame between activating the bubble and placing it; later
    // shows place it at once.
    if (firstShow)
    {
        firstShow = false;
        co_yield nullptr;
    }
    const Vector3 pointer = PointerPosition();
    // Both points start equal, so the watch begins at distance zero and not from an older show's
    // values.
    pointerAtShow = pointer;
    pointerNow = pointer;
    // The pointer is in screen pixels; the bubble lives in the interface's
    // centred reference units.
    const NuvraEngine::Vector2 place = ScreenTimeUtil::ScreenToReference(pointer.x, pointer.y);
    PlaceBubble(Vector3(place.x, place.y, 0.0f));
    watchRoutine = StartCoroutine(WatchRoutine());
}

Nuvra::Vorpex::ManagedEnumerator PointerTooltip::WatchRoutine()
{
    InputController* input = InputController::get_Instance();
    const bool controller = Live(input) && input->get_GamepadActive();
    // The grace period applies only with the debug overlay visible and no gamepad active; the
    // device is checked once, as the watch starts.
    if (DebugOverlay::IsVisible() && !controller)
        co_yield ScreenTimeUtil::WaitGameSeconds(watchDelay);
    while (true)
    {
        pointerNow = PointerPosition();
        co_yield nullptr;
        if (get_PointerMovedAway())
        {
            // Hide also stops this routine through watchRoutine, so nothing may follow it but the
            // return.
            Hide();
            co_return;
        }
    }
}

Nuvra::Vorpex::ManagedEnumerator PointerTooltip::FitWidthRoutine()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Only a label that is too wide is changed: with maxWidth 1000, a width of 1200 becomes 1000,
    // while 600 keeps its own width.
    if (Live(label) && label->get_Width() > maxWidth)
    {
        label->SetIntSettingLogged(kFixedWidthOverflow);
        label->set_Width(maxWidth);
        label->MarkChanged();
    }
}
} // namespace Game

// The public fields are the tooltip's set-up; the timer, pointer positions and routine handles are
// run-time state and are marked as not serialized.
VORPEX_BEGIN_CLASS(Game::PointerTooltip, "Game", "PointerTooltip", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_FIELD(heightBox, kFieldPublic)
VORPEX_FIELD(widthBox, kFieldPublic)
VORPEX_FIELD(bottomEdge, kFieldPublic)
VORPEX_FIELD(rightEdge, kFieldPublic)
VORPEX_FIELD(offsetFits, kFieldPublic)
VORPEX_FIELD(offsetRight, kFieldPublic)
VORPEX_FIELD(offsetBelow, kFieldPublic)
VORPEX_FIELD(offsetRightBelow, kFieldPublic)
VORPEX_FIELD(bubble, kFieldPublic)
VORPEX_FIELD(label, kFieldPublic)
VORPEX_FIELD(maxWidth, kFieldPublic)
VORPEX_FIELD(moveAwayDistance, kFieldPublic)
VORPEX_FIELD(defaultDelay, kFieldPublic)
VORPEX_FIELD(watchDelay, kFieldPublic)
VORPEX_FIELD(showTimer, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(anchorPosition, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(pointerNow, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(pointerAtShow, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(showRoutine, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(watchRoutine, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(firstShow, kFieldPrivate | kFieldNotSerialized)
VORPEX_FIELD(storedVector, kFieldPrivate | kFieldNotSerialized)
VORPEX_METHOD(Start)
VORPEX_METHOD(UseFreeWidth)
VORPEX_METHOD(SetAnchorPosition)
VORPEX_METHOD(SetTextKey)
VORPEX_METHOD(SetText)
VORPEX_METHOD(ClearText)
VORPEX_METHOD(ShowAfter)
VORPEX_METHOD(Hide)
VORPEX_METHOD(get_PointerMovedAway)
VORPEX_METHOD(get_StoredVector)
VORPEX_METHOD(set_StoredVector)
VORPEX_END_CLASS()
