#pragma once
// Touch and tilt fed into the input kit as custom controllers, so the game
// reads them by action name like any pad.
//
// TouchControlSet lists the sticks and buttons of one on-screen set;
// TouchControllerBridge, on the same object, hands the set to the kit's
// custom controller with its tag: stick i is axes 2i and 2i+1, button i is
// button i, copied at every kit evaluation (set by index, or read back
// through the controller's value callbacks). TiltController feeds the
// device's acceleration into the kit's tilt controller (axes 0-2) and
// moves a target by the tilt actions.
//
//   bridge->playerId = 0;
//   bridge->controllerTag = NewString("TouchControls");

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}
namespace Joyline
{
class CustomController;
class KitPlayer;
}

namespace Game
{
class TouchJoystick;
class TouchButton;

class TouchControlSet : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchControlSet, NuvraEngine::ScriptBehaviour)
public:
    int32_t GetStickCount() const { return sticks != nullptr ? sticks->GetLength() : 0; }
    int32_t GetButtonCount() const { return buttons != nullptr ? buttons->GetLength() : 0; }
    // Zero or false for a missing control.
    NuvraEngine::Vector2 GetStick(int32_t index) const;
    bool GetButton(int32_t index) const;

    System::ArrayOf<TouchJoystick*>* sticks;
    System::ArrayOf<TouchButton*>* buttons;
};

class TouchControllerBridge : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchControllerBridge, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    // Until the kit was ready at Awake, its readiness is looked at every frame.
    void Update();
    void OnDestroy();
    void Initialize();
    void OnInputSourceUpdate();
    float GetAxisValue(int32_t index);
    bool GetButtonValue(int32_t index);

    int32_t playerId;
    System::String* controllerTag;
    bool useUpdateCallbacks;
    int32_t buttonCount;
    int32_t axisCount;
    System::ArrayOf<float>* axisValues;
    System::ArrayOf<bool>* buttonValues;
    TouchControlSet* controlSet;
    Joyline::CustomController* customController;
    bool initialized;

private:
    bool m_Subscribed = false;
};

class TiltController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TiltController, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Awake();
    void Update();
    void OnDestroy();
    void OnInputSourceUpdate();

    NuvraEngine::Transform* target;
    float speed;
    Joyline::CustomController* customController;
    Joyline::KitPlayer* player;

    static constexpr const char* kTiltTag = "Tilt";
    static constexpr const char* kHorizontalAction = "TiltHorizontal";
    static constexpr const char* kVerticalAction = "TiltVertical";
};
} // namespace Game
