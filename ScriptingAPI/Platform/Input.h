#pragma once
// NuvraEngine.Input and NuvraEngine.Touch: the input state of the current
// frame as scripts read it: keys and mouse buttons (held, pressed this
// frame, released this frame), named axes and buttons, the pointer,
// touches, the accelerometer, the input-method text and the controllers.
// The input manager updates once per frame before scripts run, so every
// query within a frame sees the same state.
//
//   if (Input::GetKeyDown(KeyCode::Space)) Jump();
//   float h = Input::GetAxis(NewString("Horizontal"));
//   for (int32_t i = 0; i < Input::get_touchCount(); ++i)
//       if (Input::GetTouch(i).get_phase() == TouchPhase::Began) ...
//
// Key codes run from 1 to 569 (0 is no key and reads false); any other
// code raises ArgumentException "Invalid KeyCode enum.". Mouse button b
// (0..6) is key code 323 + b. Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
// Some of the key codes by name; every code 0..569 may be passed as a value.
enum class KeyCode : int32_t
{
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1 = 49,
    A = 97,
    D = 100,
    S = 115,
    W = 119,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
    JoystickButton0 = 330,
};
VORPEX_ENUM(KeyCode, "NuvraEngine", "KeyCode", kEngineImageName)
VORPEX_MANAGED_NAME(KeyCode, "NuvraEngine.KeyCode")

enum class TouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};
VORPEX_ENUM(TouchPhase, "NuvraEngine", "TouchPhase", kEngineImageName)
VORPEX_MANAGED_NAME(TouchPhase, "NuvraEngine.TouchPhase")

enum class IMECompositionMode : int32_t
{
    Auto = 0,
    On = 1,
    Off = 2,
};
VORPEX_ENUM(IMECompositionMode, "NuvraEngine", "IMECompositionMode", kEngineImageName)
VORPEX_MANAGED_NAME(IMECompositionMode, "NuvraEngine.IMECompositionMode")

// One touch: the engine's 68-byte touch record, filled in place.
struct Touch
{
    VORPEX_VALUE_TYPE(Touch)

    int32_t m_FingerId;
    Vector2 m_Position;      // screen pixels, origin at the lower left
    Vector2 m_RawPosition;   // as the system reported it
    Vector2 m_PositionDelta; // since the previous frame
    float m_TimeDelta;
    int32_t m_TapCount;
    TouchPhase m_Phase;
    int32_t m_Type; // 0 direct, 1 indirect, 2 stylus
    float m_Pressure;
    float m_maximumPossiblePressure;
    float m_Radius;
    float m_RadiusVariance;
    float m_AltitudeAngle;
    float m_AzimuthAngle;

    Touch()
        : m_FingerId(0), m_TimeDelta(0.0f), m_TapCount(0), m_Phase(TouchPhase::Began), m_Type(0),
          m_Pressure(0.0f), m_maximumPossiblePressure(0.0f), m_Radius(0.0f), m_RadiusVariance(0.0f),
          m_AltitudeAngle(0.0f), m_AzimuthAngle(0.0f)
    {
    }

    int32_t get_fingerId() const { return m_FingerId; }
    Vector2 get_position() const { return m_Position; }
    int32_t get_tapCount() const { return m_TapCount; }
    TouchPhase get_phase() const { return m_Phase; }
};
VORPEX_MANAGED_NAME(Touch, "NuvraEngine.Touch")

class Input : public System::Object
{
    VORPEX_CLASS(Input, System::Object)

    // Held, or pressed this frame.
    static bool GetKey(KeyCode key) { return GetKeyInt(static_cast<int32_t>(key)); }
    static bool GetKeyDown(KeyCode key) { return GetKeyDownInt(static_cast<int32_t>(key)); }
    static bool GetKeyUp(KeyCode key) { return GetKeyUpInt(static_cast<int32_t>(key)); }
    static System::ArrayOf<Touch>* get_touches();
    // A zeroed touch filled by the platform; an index outside
    // [0, touchCount) raises ArgumentException "Index out of bounds.".
    static Touch GetTouch(int32_t index);
    static Vector3 get_mousePosition();
    static Vector3 get_acceleration();
    static void set_compositionCursorPos(Vector2 value) { INTERNAL_set_compositionCursorPos(value); }

    // --- Internal calls ---------------------------------------------------
    static bool GetKeyInt(int32_t key);
    static bool GetKeyDownInt(int32_t key);
    static bool GetKeyUpInt(int32_t key);
    // Buttons 0..6; any other raises ArgumentException "Invalid mouse button index.".
    static bool GetMouseButton(int32_t button);
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    // 0 for a name no axis has.
    static float GetAxis(System::String* axisName);
    static float GetAxisRaw(System::String* axisName);
    static bool GetButton(System::String* buttonName);
    static System::ArrayOf<System::String*>* GetJoystickNames();
    static void INTERNAL_get_mousePosition(Vector3& value);
    static bool get_simulateMouseWithTouches();
    static void set_simulateMouseWithTouches(bool value);
    static System::String* get_inputString();
    static void INTERNAL_get_acceleration(Vector3& value);
    static int32_t get_touchCount();
    static void INTERNAL_CALL_GetTouch(int32_t index, Touch& value);
    // False on a machine whose screen takes no touches (a desk's window).
    static bool get_touchSupported();
    static bool get_multiTouchEnabled();
    static void set_multiTouchEnabled(bool value);
    static void set_imeCompositionMode(IMECompositionMode value);
    static System::String* get_compositionString();
    static void INTERNAL_set_compositionCursorPos(Vector2& value);
};
VORPEX_MANAGED_NAME(Input, "NuvraEngine.Input")
} // namespace NuvraEngine
