#pragma once
// On-screen sticks and buttons drawn as legacy GUI textures: a finger (or
// the mouse, off handheld devices) that lands on the texture takes the
// control; a stick's knob follows it within its own size and reads -1..1
// per axis, a touch pad reads the drag from where the finger landed; a
// button is pressed while a finger holds it. Another stick taking the same
// finger resets this one. Both update once a frame, in the input kit's
// input-source update when that comes first, so the kit reads this frame's
// values.
//
//   TouchJoystick* stick = object->AddComponent<TouchJoystick>();   // beside a GUITexture
//   Vector2 move = stick->position;

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GUITexture;
struct Touch;
}

namespace Game
{
// What a stick and a button share: the texture, its place on screen and
// the touches that land on it.
class TouchControlBase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchControlBase, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Update();
    void OnDestroy();
    void OnInputSourceUpdate();
    virtual void Reset() {}

    bool useMouse;
    int32_t tapCount;
    int32_t lastFingerId;
    float tapTimeWindow;
    NuvraEngine::GUITexture* gui;
    NuvraEngine::Rect defaultRect;
    NuvraEngine::Vector2 guiBoundaryMin;
    NuvraEngine::Vector2 guiBoundaryMax;
    NuvraEngine::Vector2 guiTouchOffset;
    NuvraEngine::Vector2 guiCenter;
    int32_t lastScreenWidth;

    static constexpr float tapTimeDelta = 0.3f;

protected:
    // False, with the object deactivated, without a GUI texture.
    bool StartControl();
    void LayOut();
    // This frame's touches: the mouse as finger 0 while it holds the
    // texture (when useMouse), else the device's.
    int32_t GatherTouches();
    NuvraEngine::Touch TouchAt(int32_t index);
    // Counts taps within the window when a finger lands.
    void CountTap();
    virtual void Step() {}
    bool m_MouseTouch = false;
    NuvraEngine::Vector3 m_MousePosition;

private:
    int32_t m_LastFrame = -1;
};

class TouchJoystick : public TouchControlBase
{
    VORPEX_CLASS(TouchJoystick, TouchControlBase)
public:
    void Start();
    void Reset() override;
    bool IsFingerDown() { return lastFingerId != -1; }
    // Another control took the finger: let go when it is ours.
    void LatchedFinger(int32_t fingerId);

    bool touchPad;
    bool fadeOnTouch;
    NuvraEngine::Vector2 deadZone;
    bool normalize;
    NuvraEngine::Rect touchZone;
    NuvraEngine::Vector2 fingerDownPos;
    bool enumeratedJoysticks;
    NuvraEngine::Vector2 position;

    // Every stick in the scene, found when a stick starts.
    static System::ArrayOf<TouchJoystick*>* joysticks;

    static constexpr float kHeldAlpha = 0.15f;
    static constexpr float kRestAlpha = 0.025f;

protected:
    void Step() override;

private:
    void SetAlpha(float alpha);
    void FindJoysticks();
};

class TouchButton : public TouchControlBase
{
    VORPEX_CLASS(TouchButton, TouchControlBase)
public:
    void Start();
    void Reset() override;

    bool pressed;

protected:
    void Step() override;
};
} // namespace Game
