#pragma once
// Touch tracking: the platform reports touches to the root view at any
// moment between frames, one call per change, each with the touches that
// changed and every touch currently down. This turns that stream into the
// engine's per-frame touch state: 128 slots that follow each finger by its
// platform identity and gather what happened to it since the last frame,
// and, once per frame, a compacted snapshot the scripts read. The publish
// also drives the emulated mouse (buttons, position and GUI mouse events)
// and then polls the game controllers.
//
//   TouchView root{0, 0, 320, 480};
//   SetTouchRootView(&root);
//   PlatformTouch touch{.m_Identity = 7, .m_View = &root, .m_Phase = kTouchBegan, .m_X = 10, .m_Y = 20};
//   EngineTouchesBegan({&touch, 1}, {&touch, 1});
//   PublishTouches();                       // once per frame
//   Touch published;
//   if (GetTouchRecord(0, published)) ...
//
// Main thread only. All storage is fixed: processing an event and
// publishing touch no heap.

#include <cstdint>
#include <span>

namespace Nuvra
{
enum TouchPhase : int32_t
{
    kTouchBegan = 0,
    kTouchMoved = 1,
    kTouchStationary = 2,
    kTouchEnded = 3,
    kTouchCancelled = 4,
};

enum TouchType : int32_t
{
    kTouchTypeDirect = 0,
    kTouchTypeIndirect = 1,
    kTouchTypeStylus = 2,
};

inline constexpr int32_t kMaxTouchSlots = 128;

// A view touches land on: its frame in the root view's points (the root
// view's own origin is (0, 0)).
struct TouchView
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    bool m_MultipleTouchEnabled = false;
    bool m_ForceTouchAvailable = false;
    // Whether touches can come at all: a desk's window with no touch
    // device reports none (its mouse is a mouse).
    bool m_TouchScreen = true;
};

// What the platform reports of one finger: its identity (never 0) follows
// the finger from down to up; locations are in the view's points, origin at
// the top left.
struct PlatformTouch
{
    uint64_t m_Identity = 0;
    const TouchView* m_View = nullptr; // null: the root view
    int32_t m_Phase = kTouchBegan;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_PreviousX = 0.0f;
    float m_PreviousY = 0.0f;
    double m_Timestamp = 0.0; // seconds
    int32_t m_TapCount = 0;
    int32_t m_Type = kTouchTypeDirect;
    float m_Force = 0.0f;
    float m_MaximumForce = 0.0f;
    float m_Radius = 0.0f;
    float m_RadiusTolerance = 0.0f;
};
using TouchSet = std::span<const PlatformTouch>;

// The published record scripts read, field for field.
struct Touch
{
    int32_t m_FingerId;
    float m_PositionX; // engine screen pixels, origin bottom left
    float m_PositionY;
    float m_RawPositionX; // view points, origin top left
    float m_RawPositionY;
    float m_DeltaPositionX;
    float m_DeltaPositionY;
    float m_DeltaTime;
    int32_t m_TapCount;
    int32_t m_Phase;
    int32_t m_Type;
    float m_Pressure;
    float m_MaximumPressure;
    float m_Radius;
    float m_RadiusTolerance;
    float m_AltitudeAngle;
    float m_AzimuthAngle;
};
static_assert(sizeof(Touch) == 68, "scripts read the touch record with this layout");

// The engine's root view; touches on views that are neither pass-through
// nor the root keep their own view's coordinates.
void SetTouchRootView(TouchView* root);
TouchView* GetTouchRootView();

// One call per platform callback; the phase of each touch is its own.
void EngineTouchesBegan(TouchSet touches, TouchSet allTouches);
void EngineTouchesMoved(TouchSet touches, TouchSet allTouches);
void EngineTouchesEnded(TouchSet touches, TouchSet allTouches);
void EngineTouchesCancelled(TouchSet touches, TouchSet allTouches);
void ProcessTouchEvents(TouchSet touches, TouchSet allTouches);

// Once per frame, before the player loop: the snapshot, the emulated mouse,
// then the game-controller poll.
void PublishTouches();
// Engine start: input frame 1, slots free, acceleration cleared.
void InitInputState();
// Player shutdown: slots free, acceleration cleared.
void ShutdownInputState();
void ResetTouchSlots();

int32_t GetTouchCount();
// False, copying nothing, for an index at or beyond the published count.
bool GetTouchRecord(int32_t index, Touch& touch);
// Published touches still down that are not indirect.
int32_t GetActiveTouchCount();
// The root view's touch screen flag (true while there is no root view).
bool GetTouchScreenPresent();
bool GetMultipleTouchEnabled();
void SetMultipleTouchEnabled(bool enabled);
uint32_t GetInputFrameNumber();

// Mode 1: pass-through (recorded in root-view coordinates); 0: ignored;
// any other mode only removes the view.
void RegisterTouchView(const TouchView* view, int32_t mode);
void UnregisterTouchView(const TouchView* view);

// A view point in engine screen pixels (origin bottom left). A view of no
// area maps every point to (0, 0).
void ViewPointToScreen(float x, float y, const TouchView& view, float& screenX, float& screenY);
} // namespace Nuvra
