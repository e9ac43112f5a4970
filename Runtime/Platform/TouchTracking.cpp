/*
 * Turns platform touch events into a per-frame list of touches and an emulated mouse. Event calls
 * write into working slots, merging several events of one finger within a frame. PublishTouches
 * then settles the phases, copies the used slots to a published array, advances the frame number
 * and frees finished slots. The touch queries read that copy, so their answers hold still between
 * publishes. InitInputState must run first, as it numbers the fingers and starts the frame count.
 * The state is shared without a lock, so these calls belong on one thread.
 */
#include "Runtime/Platform/TouchTracking.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ScreenManager.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <vector>

namespace Nuvra
{
namespace
{
// One finger's record, which stays at the same index until its end has been published. m_LastFrame
// is the input frame that last wrote the slot and decides whether an event starts afresh or
// merges. m_PendingPhase holds an end that came in the same frame as the beginning, to be shown a
// frame later.
struct TouchSlot
{
    Touch m_Touch{};
    uint64_t m_Identity = 0; // 0: the slot is free
    uint32_t m_LastFrame = 0;
    double m_LastTimestamp = 0.0;
    int32_t m_PendingPhase = 0;
};

// The far-away pointer position a release is followed by: off every control.
constexpr float kOffScreen = FLT_MAX;
// Compared with a squared length, so it stands for a movement of 0.001.
constexpr float kMouseMoveThreshold = 1e-6f;

// Working slots. s_SlotCount is one past the highest slot in use, not the number of touches, so
// free slots may lie below it.
std::array<TouchSlot, kMaxTouchSlots> s_Slots;
// The copy made by the last publish, packed without gaps; only the first s_PublishedCount entries
// count.
std::array<TouchSlot, kMaxTouchSlots> s_Published;
int32_t s_SlotCount = 0;
int32_t s_PublishedCount = 0;
uint32_t s_InputFrame = 0;
TouchView* s_RootView = nullptr;
std::vector<const TouchView*> s_PassThroughViews;
std::vector<const TouchView*> s_IgnoredViews;

// The emulated mouse between publishes.
float s_LastMouseX = 0.0f;
float s_LastMouseY = 0.0f;
int32_t s_PreviousActiveCount = 0;
// Button states last sent as GUI events. Comparing with them sends each press and release once.
std::array<bool, 2> s_ReportedButtons{};

bool IsFinished(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCancelled;
}

bool Contains(const std::vector<const TouchView*>& views, const TouchView* view)
{
    return std::find(views.begin(), views.end(), view) != views.end();
}

void Remove(std::vector<const TouchView*>& views, const TouchView* view)
{
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}

void LogTouchError(const char* message)
{
    // Neither message points at a file or an object.
    LogMessage(message, 0, "", 0, kLogModeError, 0, 0, 0);
}

bool ForceTouchAvailable()
{
    // Decided once per process, from the root view that exists at the time.
    static const bool available = s_RootView != nullptr && s_RootView->m_ForceTouchAvailable;
    return available;
}

// Clears what is gathered per frame. m_LastTimestamp is left alone, so the first event of a new
// frame still measures its time from the event before it.
void ResetPerFrameFields(TouchSlot& slot, int32_t phase)
{
    Touch& touch = slot.m_Touch;
    touch.m_DeltaPositionX = 0.0f;
    touch.m_DeltaPositionY = 0.0f;
    touch.m_DeltaTime = 0.0f;
    touch.m_TapCount = 0;
    touch.m_Phase = phase;
    touch.m_Pressure = 1.0f;
    touch.m_MaximumPressure = 1.0f;
    touch.m_AltitudeAngle = 0.0f;
    touch.m_AzimuthAngle = 0.0f;
    slot.m_PendingPhase = 0;
}

// Folds a further event of the same frame into the phase already held. A move only replaces
// stationary, so a touch that has just begun still reads as begun. An end after a beginning is
// parked in m_PendingPhase so that readers see both; otherwise it takes effect at once.
void MergePhase(TouchSlot& slot, int32_t phase)
{
    Touch& touch = slot.m_Touch;
    if (phase == kTouchMoved)
    {
        if (touch.m_Phase == kTouchStationary)
            touch.m_Phase = kTouchMoved;
    }
    else if (IsFinished(phase))
    {
        if (touch.m_Phase == kTouchBegan)
            slot.m_PendingPhase = phase;
        else
            touch.m_Phase = phase;
    }
}

// A slot with a parked end, or one that finished in this frame, takes no more events. If its
// identity comes back for a new touch, that touch gets a slot of its own.
int32_t FindSlot(uint64_t identity, uint32_t frame)
{
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        const TouchSlot& slot = s_Slots[index];
        if (slot.m_Identity != identity || IsFinished(slot.m_PendingPhase))
            continue;
        if (slot.m_LastFrame >= frame && IsFinished(slot.m_Touch.m_Phase))
            continue;
        return index;
    }
    return -1;
}

// Takes the lowest free slot: with 0 and 2 in use it returns 1 and the count stays 3. Slots are
// not moved while in use, so the finger ID tied to the index holds for the whole touch.
int32_t TakeFreeSlot(uint64_t identity)
{
    for (int32_t index = 0; index < kMaxTouchSlots; ++index)
    {
        if (s_Slots[index].m_Identity != 0)
            continue;
        s_Slots[index].m_Identity = identity;
        s_SlotCount = std::max(s_SlotCount, index + 1);
        return index;
    }
    return -1;
}

void ProcessTouch(const PlatformTouch& platformTouch, uint32_t frame)
{
    if (Contains(s_IgnoredViews, platformTouch.m_View))
        return;
    int32_t index = FindSlot(platformTouch.m_Identity, frame);
    if (index < 0)
        index = TakeFreeSlot(platformTouch.m_Identity);
    if (index < 0)
    {
        LogTouchError("Out of free touches!");
        return;
    }
    TouchSlot& slot = s_Slots[index];
    Touch& touch = slot.m_Touch;
    const int32_t phase = platformTouch.m_Phase;
    if (phase == kTouchBegan)
    {
        // Set to the event's own time, so the time added further down is 0 for a new touch.
        slot.m_LastTimestamp = platformTouch.m_Timestamp;
        ResetPerFrameFields(slot, phase);
    }
    else if (slot.m_LastFrame < frame)
    {
        ResetPerFrameFields(slot, phase);
    }
    else
    {
        MergePhase(slot, phase);
    }
    touch.m_Type = platformTouch.m_Type;

    // A pass-through view's touches count in the root view's coordinates.
    static const TouchView kNoView;
    const TouchView* view = platformTouch.m_View;
    float x = platformTouch.m_X;
    float y = platformTouch.m_Y;
    float previousX = platformTouch.m_PreviousX;
    float previousY = platformTouch.m_PreviousY;
    if (view == nullptr || Contains(s_PassThroughViews, view))
    {
        // A touch at (10, 20) in a view placed at (100, 50) becomes (110, 70). The previous point
        // gets the same offset, so the movement is unchanged.
        if (view != nullptr)
        {
            x += view->m_X;
            y += view->m_Y;
            previousX += view->m_X;
            previousY += view->m_Y;
        }
        view = s_RootView != nullptr ? s_RootView : &kNoView;
    }
    float screenX = 0.0f;
    float screenY = 0.0f;
    float previousScreenX = 0.0f;
    float previousScreenY = 0.0f;
    ViewPointToScreen(x, y, *view, screenX, screenY);
    ViewPointToScreen(previousX, previousY, *view, previousScreenX, previousScreenY);
    touch.m_PositionX = screenX;
    touch.m_PositionY = screenY;
    touch.m_RawPositionX = x;
    touch.m_RawPositionY = y;
    // Summed, not assigned: moves of 3 and 4 within one frame are reported as 7.
    touch.m_DeltaPositionX += screenX - previousScreenX;
    touch.m_DeltaPositionY += screenY - previousScreenY;
    touch.m_Radius = platformTouch.m_Radius;
    touch.m_RadiusTolerance = platformTouch.m_RadiusTolerance;
    touch.m_TapCount = platformTouch.m_TapCount;
    // A timestamp older than the last one adds 0 instead of taking time away.
    touch.m_DeltaTime += static_cast<float>(std::max(0.0, platformTouch.m_Timestamp - slot.m_LastTimestamp));
    slot.m_LastTimestamp = platformTouch.m_Timestamp;
    slot.m_LastFrame = frame;
    if (touch.m_Type == kTouchTypeStylus || ForceTouchAvailable())
    {
        touch.m_Pressure = platformTouch.m_Force;
        touch.m_MaximumPressure = platformTouch.m_MaximumForce;
    }
    if (touch.m_DeltaTime < 0.0f)
        touch.m_DeltaTime = 0.0f;
    if (slot.m_LastTimestamp < 0.0)
        slot.m_LastTimestamp = 0.0;
}

bool IsListed(TouchSet allTouches, uint64_t identity)
{
    for (const PlatformTouch& touch : allTouches)
    {
        if (touch.m_Identity == identity)
            return true;
    }
    return false;
}

float ScreenHeight()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}

InputEvent MouseEvent(const InputManager& input, int32_t type, int32_t button, int32_t clickCount)
{
    InputEvent event(0);
    event.SetType(type);
    // Touch positions count y from the bottom and GUI events from the top: at a screen height of
    // 600, y 450 becomes 150.
    event.m_MousePosition = Vector2f(input.GetMousePosition()[0], ScreenHeight() - input.GetMousePosition()[1]);
    event.m_MouseDelta = Vector2f(input.GetMouseDelta()[0], input.GetMouseDelta()[1]);
    event.m_Pressure = 1.0f;
    event.m_ClickCount = clickCount;
    event.m_Button = button;
    return event;
}

// Derives the mouse from the published touches: the number of active ones decides which buttons
// are held, and their mean position places the pointer. The simulation setting governs only the
// key states; the position and GUI events are produced either way.
void EmulateMouse()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    const int32_t active = GetActiveTouchCount();
    std::array<bool, 3> pressed{};
    for (int32_t button = 0; button < 3; ++button)
    {
        pressed[button] = button < active;
        if (!input->GetSimulateMouseWithTouches())
            continue;
        // When two touches become one, active is 1 and the previous count 2, so only button 1 is
        // released. Button 2 lies beyond both counts and is not written.
        if (button < active)
            input->SetKeyState(kFirstMouseButtonKey + button, true);
        else if (button < s_PreviousActiveCount)
            input->SetKeyState(kFirstMouseButtonKey + button, false);
    }
    s_PreviousActiveCount = active;

    float sumX = 0.0f;
    float sumY = 0.0f;
    int32_t counted = 0;
    // The click count follows the taps of the touches still down.
    int32_t clickCount = 1;
    for (int32_t index = 0; index < s_PublishedCount; ++index)
    {
        const Touch& touch = s_Published[index].m_Touch;
        if (touch.m_Type == kTouchTypeIndirect)
            continue;
        // Touches that ended in this frame count too, so a release is reported where the finger
        // last was.
        sumX += touch.m_PositionX;
        sumY += touch.m_PositionY;
        ++counted;
        if (s_Published[index].m_Identity != 0 && !IsFinished(touch.m_Phase))
            clickCount = std::max(clickCount, touch.m_TapCount);
    }
    if (counted > 0)
    {
        // Touches at (100, 200) and (300, 400) put the pointer at (200, 300).
        const float x = sumX / static_cast<float>(counted);
        const float y = sumY / static_cast<float>(counted);
        input->SetMousePosition(x, y);
        input->SetMouseDelta({x - s_LastMouseX, y - s_LastMouseY, 0.0f, 0.0f});
        s_LastMouseX = x;
        s_LastMouseY = y;
    }

    GUIEventManager* queue = GetGUIEventManager();
    if (queue == nullptr)
        return;
    const std::array<float, 4>& delta = input->GetMouseDelta();
    const float squared = delta[0] * delta[0] + delta[1] * delta[1] + delta[2] * delta[2] + delta[3] * delta[3];
    if (squared > kMouseMoveThreshold)
    {
        InputEvent move = MouseEvent(*input, InputEvent::kTypeMouseMove, 0, clickCount);
        // A drag needs a button that is held now and was already reported down. In the frame of a
        // press the move therefore goes out as a plain move, ahead of the button event below. With
        // both buttons held, button 1 is named.
        if (pressed[0] && s_ReportedButtons[0])
            move.SetType(InputEvent::kTypeMouseDrag);
        if (pressed[1] && s_ReportedButtons[1])
        {
            move.SetType(InputEvent::kTypeMouseDrag);
            move.m_Button = 1;
        }
        queue->QueueEvent(move);
    }
    for (int32_t button = 0; button < 2; ++button)
    {
        if (pressed[button] == s_ReportedButtons[button])
            continue;
        s_ReportedButtons[button] = pressed[button];
        queue->QueueEvent(MouseEvent(
            *input, pressed[button] ? InputEvent::kTypeMouseDown : InputEvent::kTypeMouseUp, button, clickCount));
        if (!pressed[button])
        {
            InputEvent away(0);
            away.SetType(InputEvent::kTypeMouseUp);
            away.m_MousePosition = Vector2f(kOffScreen, kOffScreen);
            queue->QueueEvent(away);
        }
    }
}
} // namespace

// The pointer is kept and read by later calls, so the view must stay alive until another root or
// null is set.
void SetTouchRootView(TouchView* root)
{
    s_RootView = root;
}

TouchView* GetTouchRootView()
{
    return s_RootView;
}

// Scales to screen pixels and flips y. The point (100, 50) of a 400 by 200 view on an 800 by 400
// screen gives (200, 300). The size test is written as not greater than zero so that it catches
// NaN as well.
void ViewPointToScreen(float x, float y, const TouchView& view, float& screenX, float& screenY)
{
    // A minimised window or an empty virtual view has no area to scale by.
    if (!(view.m_Width > 0.0f) || !(view.m_Height > 0.0f))
    {
        screenX = 0.0f;
        screenY = 0.0f;
        return;
    }
    const ScreenManager* screen = GetScreenManagerPtr();
    const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    screenX = width * (x / view.m_Width);
    screenY = height * (1.0f - y / view.m_Height);
}

// Applies the changed touches, then cancels live slots whose identity is not in allTouches, since
// no end may ever arrive to free them. allTouches must therefore also list the touches that are
// merely held.
void ProcessTouchEvents(TouchSet touches, TouchSet allTouches)
{
    for (const PlatformTouch& touch : touches)
        ProcessTouch(touch, s_InputFrame);
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        TouchSlot& slot = s_Slots[index];
        // A slot with a parked end is spared, as the platform may already have dropped that touch.
        if (slot.m_Identity == 0 || IsFinished(slot.m_Touch.m_Phase) || IsFinished(slot.m_PendingPhase))
            continue;
        if (IsListed(allTouches, slot.m_Identity))
            continue;
        slot.m_Touch.m_Phase = kTouchCancelled;
        LogTouchError("Stale touch detected!");
    }
}

// The four entry points do the same work, because each touch carries its own phase.
void EngineTouchesBegan(TouchSet touches, TouchSet allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}
void EngineTouchesMoved(TouchSet touches, TouchSet allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}
void EngineTouchesEnded(TouchSet touches, TouchSet allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}
void EngineTouchesCancelled(TouchSet touches, TouchSet allTouches)
{
    ProcessTouchEvents(touches, allTouches);
}

// Closes the input frame, and its order matters. Parked ends come out before the stationary pass,
// which would otherwise stamp those slots with this frame and hide the end. The copy is made
// before finished slots are freed, so readers see each end once, and the mouse is worked out from
// that copy.
void PublishTouches()
{
    const uint32_t frame = s_InputFrame;
    // A touch that began and finished within one frame shows its end now.
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        TouchSlot& slot = s_Slots[index];
        if (slot.m_LastFrame >= frame || slot.m_Identity == 0 || IsFinished(slot.m_Touch.m_Phase))
            continue;
        if (!IsFinished(slot.m_PendingPhase))
            continue;
        // A tap that begins and ends in frame 5 is published as begun in frame 5 and as finished
        // in frame 6.
        slot.m_Touch.m_Phase = slot.m_PendingPhase;
        slot.m_PendingPhase = 0;
        slot.m_Touch.m_DeltaPositionX = 0.0f;
        slot.m_Touch.m_DeltaPositionY = 0.0f;
        slot.m_LastFrame = frame;
    }
    // Fingers that took no event this frame are held still.
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        TouchSlot& slot = s_Slots[index];
        if (slot.m_LastFrame >= frame || slot.m_Identity == 0 || IsFinished(slot.m_Touch.m_Phase))
            continue;
        slot.m_Touch.m_Phase = kTouchStationary;
        slot.m_Touch.m_DeltaPositionX = 0.0f;
        slot.m_Touch.m_DeltaPositionY = 0.0f;
        slot.m_LastFrame = frame;
    }
    s_PublishedCount = 0;
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        if (s_Slots[index].m_Identity != 0)
            s_Published[s_PublishedCount++] = s_Slots[index];
    }
    // Events arriving from here on belong to the next frame.
    s_InputFrame = frame + 1;
    for (int32_t index = 0; index < s_SlotCount; ++index)
    {
        if (s_Slots[index].m_Identity != 0 && IsFinished(s_Slots[index].m_Touch.m_Phase))
            s_Slots[index].m_Identity = 0;
    }
    // Only free slots at the top are trimmed; one below a slot in use stays inside the count for
    // reuse.
    while (s_SlotCount > 0 && s_Slots[s_SlotCount - 1].m_Identity == 0)
        --s_SlotCount;
    EmulateMouse();
    PollGameControllers();
}

// Frees the whole array, not just the part in use, and ties each finger ID to its index. A last
// frame of 0 lies below the first input frame, 1, so a new touch never merges with old data.
void ResetTouchSlots()
{
    s_SlotCount = 0;
    s_PublishedCount = 0;
    for (int32_t index = 0; index < kMaxTouchSlots; ++index)
    {
        TouchSlot& slot = s_Slots[index];
        slot.m_Touch.m_FingerId = index;
        slot.m_Identity = 0;
        slot.m_LastFrame = 0;
        slot.m_Touch.m_Phase = kTouchCancelled;
        slot.m_PendingPhase = 0;
    }
}

void InitInputState()
{
    s_InputFrame = 1;
    ResetTouchSlots();
    // The emulated mouse starts over with the engine.
    s_LastMouseX = 0.0f;
    s_LastMouseY = 0.0f;
    s_PreviousActiveCount = 0;
    s_ReportedButtons = {};
    ClearAcceleration();
}

void ShutdownInputState()
{
    ResetTouchSlots();
    ClearAcceleration();
}

int32_t GetTouchCount()
{
    return s_PublishedCount;
}

// An index outside the published list gives false and leaves the caller's record untouched.
bool GetTouchRecord(int32_t index, Touch& touch)
{
    if (index < 0 || index >= s_PublishedCount)
        return false;
    touch = s_Published[index].m_Touch;
    return true;
}

int32_t GetActiveTouchCount()
{
    int32_t count = 0;
    for (int32_t index = 0; index < s_PublishedCount; ++index)
    {
        const TouchSlot& slot = s_Published[index];
        if (slot.m_Identity != 0 && !IsFinished(slot.m_Touch.m_Phase) &&
            slot.m_Touch.m_Type != kTouchTypeIndirect)
            ++count;
    }
    return count;
}

// Without a root view a touch screen is assumed, whereas GetMultipleTouchEnabled then answers
// false.
bool GetTouchScreenPresent()
{
    return s_RootView == nullptr || s_RootView->m_TouchScreen;
}

bool GetMultipleTouchEnabled()
{
    return s_RootView != nullptr && s_RootView->m_MultipleTouchEnabled;
}

void SetMultipleTouchEnabled(bool enabled)
{
    if (s_RootView != nullptr)
        s_RootView->m_MultipleTouchEnabled = enabled;
}

uint32_t GetInputFrameNumber()
{
    return s_InputFrame;
}

// Mode 1 counts the view's touches in root coordinates, mode 0 drops them, and any other value
// only removes an earlier entry. Unregistering first keeps a view in at most one list, once. The
// lists hold bare pointers, so unregister a view before destroying it, or a later one at the same
// address would inherit its mode.
void RegisterTouchView(const TouchView* view, int32_t mode)
{
    UnregisterTouchView(view);
    if (mode == 1)
        s_PassThroughViews.push_back(view);
    else if (mode == 0)
        s_IgnoredViews.push_back(view);
}

void UnregisterTouchView(const TouchView* view)
{
    Remove(s_PassThroughViews, view);
    Remove(s_IgnoredViews, view);
}
} // namespace Nuvra
