/*
 * Answers script queries about keys, pointer, touches and text by asking the engine anew each
 * time; no input state is kept here. Plain values come straight back from an internal call, while
 * vectors and touches are written by the engine into a local that the wrapper then returns by
 * value. Because the engine writes a touch directly into the Touch struct, the assertions at the
 * top pin its layout. The blocks at the end list the fields and methods that the runtime knows by
 * name.
 */
#include "ScriptingAPI/Platform/Input.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstddef>

namespace NuvraEngine
{
// 4 bytes of finger id, three 8-byte vectors and ten 4-byte fields: 4 + 24 + 40 = 68. A larger
// engine record would be written past the end of the local in GetTouch.
static_assert(sizeof(Touch) == 68, "the platform fills touches in place with its 68-byte record");
// The size alone would miss a reordering: swapping m_Radius and m_Pressure still gives 68 bytes,
// but each would then receive the other's value.
static_assert(offsetof(Touch, m_Position) == 4 && offsetof(Touch, m_RawPosition) == 12 &&
                  offsetof(Touch, m_PositionDelta) == 20 && offsetof(Touch, m_TimeDelta) == 28 &&
                  offsetof(Touch, m_TapCount) == 32 && offsetof(Touch, m_Phase) == 36 &&
                  offsetof(Touch, m_Type) == 40 && offsetof(Touch, m_Pressure) == 44 &&
                  offsetof(Touch, m_maximumPossiblePressure) == 48 && offsetof(Touch, m_Radius) == 52 &&
                  offsetof(Touch, m_RadiusVariance) == 56 && offsetof(Touch, m_AltitudeAngle) == 60 &&
                  offsetof(Touch, m_AzimuthAngle) == 64,
              "the touch record's layout");

using Nuvra::Vorpex::InternalCall;

// --- Managed members ------------------------------------------------------------

System::ArrayOf<Touch>* Input::get_touches()
{
    // Read once, so the array's length and the loop's limit agree. With 3 touches this makes one
    // count call and three GetTouch calls; with none, the loop is skipped and the new array has
    // length 0.
    const int32_t count = get_touchCount();
    System::ArrayOf<Touch>* touches = Nuvra::Vorpex::NewArray<Touch>(count);
    for (int32_t index = 0; index < count; ++index)
        (*touches)[index] = GetTouch(index);
    // A new array on each call, so the caller may keep or change it without affecting later
    // queries. In a per-frame loop, get_touchCount with GetTouch avoids the allocation.
    return touches;
}

Touch Input::GetTouch(int32_t index)
{
    Touch touch;
    // A bad index raises inside this call, so the blank touch is never returned as if it were
    // real.
    INTERNAL_CALL_GetTouch(index, touch);
    return touch;
}

Vector3 Input::get_mousePosition()
{
    Vector3 position;
    // The engine fills the local through the reference, which spares scripts an out parameter.
    INTERNAL_get_mousePosition(position);
    return position;
}

Vector3 Input::get_acceleration()
{
    Vector3 acceleration;
    // Same pattern as get_mousePosition: the reference is needed only during the call, and the
    // caller gets a copy.
    INTERNAL_get_acceleration(acceleration);
    return acceleration;
}

// --- Internal calls -------------------------------------------------------------

bool Input::GetKeyInt(int32_t key) { return InternalCall<"NuvraEngine.Input::GetKeyInt", bool(int32_t)>::Invoke(key); }
// Takes the bare number behind a KeyCode; GetKeyDown casts it, so Space arrives as 32 and Mouse0
// as 323.
bool Input::GetKeyDownInt(int32_t key)
{
    return InternalCall<"NuvraEngine.Input::GetKeyDownInt", bool(int32_t)>::Invoke(key);
}
bool Input::GetKeyUpInt(int32_t key)
{
    // Concerns the frame of the release, so a script that skips a frame can miss it; GetKeyInt
    // reports the held state instead.
    return InternalCall<"NuvraEngine.Input::GetKeyUpInt", bool(int32_t)>::Invoke(key);
}
// Takes a button index, not a key code: the right argument for KeyCode::Mouse2 (325) is 2, while
// 325 itself is out of range and raises.
bool Input::GetMouseButton(int32_t button)
{
    return InternalCall<"NuvraEngine.Input::GetMouseButton", bool(int32_t)>::Invoke(button);
}
bool Input::GetMouseButtonDown(int32_t button)
{
    return InternalCall<"NuvraEngine.Input::GetMouseButtonDown", bool(int32_t)>::Invoke(button);
}
bool Input::GetMouseButtonUp(int32_t button)
{
    return InternalCall<"NuvraEngine.Input::GetMouseButtonUp", bool(int32_t)>::Invoke(button);
}
// A result of 0 does not tell an axis at rest from a name that no axis has, so a misspelt name
// goes unnoticed.
float Input::GetAxis(System::String* axisName)
{
    return InternalCall<"NuvraEngine.Input::GetAxis", float(System::String*)>::Invoke(axisName);
}
float Input::GetAxisRaw(System::String* axisName)
{
    return InternalCall<"NuvraEngine.Input::GetAxisRaw", float(System::String*)>::Invoke(axisName);
}
// The name is passed on as it stands; no lookup result is kept between calls.
bool Input::GetButton(System::String* buttonName)
{
    return InternalCall<"NuvraEngine.Input::GetButton", bool(System::String*)>::Invoke(buttonName);
}
System::ArrayOf<System::String*>* Input::GetJoystickNames()
{
    return InternalCall<"NuvraEngine.Input::GetJoystickNames", System::ArrayOf<System::String*>*()>::Invoke();
}
void Input::INTERNAL_get_mousePosition(Vector3& value)
{
    // Overwrites the caller's vector, so its earlier content does not matter.
    InternalCall<"NuvraEngine.Input::INTERNAL_get_mousePosition", void(Vector3&)>::Invoke(value);
}
bool Input::get_simulateMouseWithTouches()
{
    return InternalCall<"NuvraEngine.Input::get_simulateMouseWithTouches", bool()>::Invoke();
}
// An engine-wide setting, not one for the calling script: Input has no instances, and the getter
// above reads the same switch.
void Input::set_simulateMouseWithTouches(bool value)
{
    InternalCall<"NuvraEngine.Input::set_simulateMouseWithTouches", void(bool)>::Invoke(value);
}
System::String* Input::get_inputString()
{
    return InternalCall<"NuvraEngine.Input::get_inputString", System::String*()>::Invoke();
}
void Input::INTERNAL_get_acceleration(Vector3& value)
{
    InternalCall<"NuvraEngine.Input::INTERNAL_get_acceleration", void(Vector3&)>::Invoke(value);
}
// The exclusive upper limit for GetTouch: with a count of 2, the valid indices are 0 and 1.
int32_t Input::get_touchCount() { return InternalCall<"NuvraEngine.Input::get_touchCount", int32_t()>::Invoke(); }
// The target must be a whole Touch, as the engine writes the full record through this reference.
void Input::INTERNAL_CALL_GetTouch(int32_t index, Touch& value)
{
    InternalCall<"NuvraEngine.Input::INTERNAL_CALL_GetTouch", void(int32_t, Touch&)>::Invoke(index, value);
}
bool Input::get_touchSupported()
{
    return InternalCall<"NuvraEngine.Input::get_touchSupported", bool()>::Invoke();
}
bool Input::get_multiTouchEnabled()
{
    return InternalCall<"NuvraEngine.Input::get_multiTouchEnabled", bool()>::Invoke();
}
void Input::set_multiTouchEnabled(bool value)
{
    InternalCall<"NuvraEngine.Input::set_multiTouchEnabled", void(bool)>::Invoke(value);
}
// The enum crosses as its int32_t value (Auto 0, On 1, Off 2), so renumbering it would change what
// the engine is told.
void Input::set_imeCompositionMode(IMECompositionMode value)
{
    InternalCall<"NuvraEngine.Input::set_imeCompositionMode", void(IMECompositionMode)>::Invoke(value);
}
System::String* Input::get_compositionString()
{
    return InternalCall<"NuvraEngine.Input::get_compositionString", System::String*()>::Invoke();
}
// Taken by reference for the engine's sake; set_compositionCursorPos passes its own by-value
// parameter, so the script's vector stays out of reach.
void Input::INTERNAL_set_compositionCursorPos(Vector2& value)
{
    InternalCall<"NuvraEngine.Input::INTERNAL_set_compositionCursorPos", void(Vector2&)>::Invoke(value);
}

// Lists the fields in the order of the struct. A change to the record has to be made in the
// struct, in the assertions above and here. Scripts get accessors for only four of the values; the
// fields themselves are private.
VORPEX_BEGIN_VALUE_TYPE(Touch, "NuvraEngine", "Touch", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_FingerId, kFieldPrivate)
    VORPEX_FIELD(m_Position, kFieldPrivate)
    VORPEX_FIELD(m_RawPosition, kFieldPrivate)
    VORPEX_FIELD(m_PositionDelta, kFieldPrivate)
    VORPEX_FIELD(m_TimeDelta, kFieldPrivate)
    VORPEX_FIELD(m_TapCount, kFieldPrivate)
    VORPEX_FIELD(m_Phase, kFieldPrivate)
    VORPEX_FIELD(m_Type, kFieldPrivate)
    VORPEX_FIELD(m_Pressure, kFieldPrivate)
    VORPEX_FIELD(m_maximumPossiblePressure, kFieldPrivate)
    VORPEX_FIELD(m_Radius, kFieldPrivate)
    VORPEX_FIELD(m_RadiusVariance, kFieldPrivate)
    VORPEX_FIELD(m_AltitudeAngle, kFieldPrivate)
    VORPEX_FIELD(m_AzimuthAngle, kFieldPrivate)
    VORPEX_METHOD(get_fingerId)
    VORPEX_METHOD(get_position)
    VORPEX_METHOD(get_tapCount)
    VORPEX_METHOD(get_phase)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Input, "NuvraEngine", "Input", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("GetKey", &Self::GetKey, kMethodPublic)
    VORPEX_METHOD_EX("GetKeyDown", &Self::GetKeyDown, kMethodPublic)
    VORPEX_METHOD_EX("GetKeyUp", &Self::GetKeyUp, kMethodPublic)
    VORPEX_METHOD_EX("GetMouseButton", &Self::GetMouseButton, kMethodPublic)
    VORPEX_METHOD_EX("GetMouseButtonDown", &Self::GetMouseButtonDown, kMethodPublic)
    VORPEX_METHOD_EX("GetMouseButtonUp", &Self::GetMouseButtonUp, kMethodPublic)
    VORPEX_METHOD_EX("GetAxis", &Self::GetAxis, kMethodPublic)
    VORPEX_METHOD_EX("GetAxisRaw", &Self::GetAxisRaw, kMethodPublic)
    VORPEX_METHOD_EX("GetButton", &Self::GetButton, kMethodPublic)
    VORPEX_METHOD_EX("GetJoystickNames", &Self::GetJoystickNames, kMethodPublic)
    VORPEX_METHOD_EX("get_mousePosition", &Self::get_mousePosition, kMethodPublic)
    VORPEX_METHOD_EX("get_simulateMouseWithTouches", &Self::get_simulateMouseWithTouches, kMethodPublic)
    VORPEX_METHOD_EX("set_simulateMouseWithTouches", &Self::set_simulateMouseWithTouches, kMethodPublic)
    VORPEX_METHOD_EX("get_inputString", &Self::get_inputString, kMethodPublic)
    VORPEX_METHOD_EX("get_acceleration", &Self::get_acceleration, kMethodPublic)
    VORPEX_METHOD_EX("get_touchCount", &Self::get_touchCount, kMethodPublic)
    VORPEX_METHOD_EX("GetTouch", &Self::GetTouch, kMethodPublic)
    VORPEX_METHOD_EX("get_touches", &Self::get_touches, kMethodPublic)
    VORPEX_METHOD_EX("get_touchSupported", &Self::get_touchSupported, kMethodPublic)
    VORPEX_METHOD_EX("get_multiTouchEnabled", &Self::get_multiTouchEnabled, kMethodPublic)
    VORPEX_METHOD_EX("set_multiTouchEnabled", &Self::set_multiTouchEnabled, kMethodPublic)
    VORPEX_METHOD_EX("set_imeCompositionMode", &Self::set_imeCompositionMode, kMethodPublic)
    VORPEX_METHOD_EX("get_compositionString", &Self::get_compositionString, kMethodPublic)
    VORPEX_METHOD_EX("set_compositionCursorPos", &Self::set_compositionCursorPos, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
