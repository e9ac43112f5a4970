// Native bodies of NuvraEngine.Input: keys, mouse buttons, axes and text
// from the input manager; touches, acceleration, controllers and the
// multi-touch switch from the platform layer. Argument checks come first
// and hold also while no input manager is loaded, when every state reads
// as nothing pressed.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Platform/GameControllers.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
// Input_INTERNAL_CALL_GetTouch copies the record byte for byte and depends on this. Only the size
// is compared, so two swapped fields of equal size would still build; keep the field order of both
// types in step by hand.
static_assert(sizeof(NuvraEngine::Touch) == sizeof(Touch), "scripts read the platform's touch record as it is");

// Buttons 0 to 6 are accepted; they map to consecutive key codes from kFirstMouseButtonKey.
constexpr int32_t kMouseButtonCount = 7;

// Never null, because SetTouchRecordReader puts GetTouchRecord back when given null. The touch
// call therefore uses it without a test.
TouchRecordReader s_TouchRecordReader = &GetTouchRecord;

// Key code 0 is no key; 1..569 are keys; anything else is an error.
bool IsNoKey(int32_t key)
{
    // Zero has to be taken out first, since the range test below would let it through as a key.
    if (key == 0)
        return true;
    // The count itself is already out of range: the last valid key is kKeyCodeCount - 1. Callers
    // rely on the raise leaving this function, as a plain return would pass the bad code on.
    if (key < 0 || key >= kKeyCodeCount)
        RaiseArgumentException("Invalid KeyCode enum.");
    return false;
}

// Turns a button index into a key code, so mouse buttons share the key look-ups and have no state
// of their own here.
int32_t MouseButtonKey(int32_t button)
{
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295, which is not
    // below 7, and 7 itself fails too.
    if (static_cast<uint32_t>(button) >= static_cast<uint32_t>(kMouseButtonCount))
        RaiseArgumentException("Invalid mouse button index.");
    return kFirstMouseButtonKey + button;
}

// Shared by the key and mouse button calls. The code must already be checked, as this passes it on
// unchanged.
bool KeyHeld(int32_t key)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKey(key);
}

bool KeyDown(int32_t key)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyDown(key);
}

bool KeyUp(int32_t key)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetKeyUp(key);
}

// The size is passed along with the data, so the text's length does not depend on finding a
// terminator.
System::String* NewManagedString(const EngineString& text)
{
    return Vorpex::NewString(text.data(), text.size());
}

bool Input_GetKeyInt(int32_t key)
{
    // The order matters: IsNoKey also does the range check, so swapping the two sides would hand
    // an unchecked code to the input manager. Key 0 stops here and answers false.
    return !IsNoKey(key) && KeyHeld(key);
}

bool Input_GetKeyDownInt(int32_t key)
{
    return !IsNoKey(key) && KeyDown(key);
}

bool Input_GetKeyUpInt(int32_t key)
{
    return !IsNoKey(key) && KeyUp(key);
}

bool Input_GetMouseButton(int32_t button)
{
    // The argument is worked out before KeyHeld runs, so a bad index raises even when there is no
    // input manager to ask.
    return KeyHeld(MouseButtonKey(button));
}

bool Input_GetMouseButtonDown(int32_t button)
{
    return KeyDown(MouseButtonKey(button));
}

bool Input_GetMouseButtonUp(int32_t button)
{
    return KeyUp(MouseButtonKey(button));
}

float Input_GetAxis(System::String* name)
{
    const InputManager* input = GetInputManagerPtr();
    // The converted name is a temporary that lives until the whole expression ends, long enough
    // for the pointer from c_str() to be used in the call. Do not store that pointer in a variable
    // first. Without an input manager the name is not converted at all and the axis reads 0.
    return input != nullptr ? input->GetAxis(Vorpex::StringToUtf8(name).c_str()) : 0.0f;
}

float Input_GetAxisRaw(System::String* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr ? input->GetAxisRaw(Vorpex::StringToUtf8(name).c_str()) : 0.0f;
}

bool Input_GetButton(System::String* name)
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetButton(Vorpex::StringToUtf8(name).c_str());
}

System::ArrayOf<System::String*>* Input_GetJoystickNames()
{
    // The names are gathered natively first, so that the managed array can be made at its exact
    // length. No controllers gives an array of length zero, not null.
    std::vector<EngineString> names;
    GetJoystickNames(names);
    System::ArrayOf<System::String*>* result = Vorpex::NewArray<System::String*>(static_cast<int32_t>(names.size()));
    for (size_t index = 0; index < names.size(); ++index)
        (*result)[static_cast<int32_t>(index)] = NewManagedString(names[index]);
    return result;
}

void Input_INTERNAL_get_mousePosition(NuvraEngine::Vector3& value)
{
    const InputManager* input = GetInputManagerPtr();
    // Only x and y come from the input manager; z is set to 0 in both cases, so the caller's
    // vector is always fully written.
    value = input != nullptr
                ? NuvraEngine::Vector3(input->GetMousePosition()[0], input->GetMousePosition()[1], 0.0f)
                : NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
}

bool Input_get_simulateMouseWithTouches()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetSimulateMouseWithTouches();
}

void Input_set_simulateMouseWithTouches(bool value)
{
    // Without an input manager the value is dropped, not kept for later, and the getter goes on
    // answering false.
    if (InputManager* input = GetInputManagerPtr())
        input->SetSimulateMouseWithTouches(value);
}

System::String* Input_get_inputString()
{
    const InputManager* input = GetInputManagerPtr();
    // A script gets an empty string here, not null, when there is no input manager.
    return NewManagedString(input != nullptr ? input->GetInputString() : EngineString());
}

void Input_INTERNAL_get_acceleration(NuvraEngine::Vector3& value)
{
    const Vector3f acceleration = GetAcceleration();
    // The platform's vector is a different type from the scripts' one, so it is carried over
    // component by component.
    value = NuvraEngine::Vector3(acceleration.x, acceleration.y, acceleration.z);
}

int32_t Input_get_touchCount()
{
    return GetTouchCount();
}

// Fills the caller's touch in two stages with different errors: a bad index is an argument error,
// while a good index whose record cannot be read is an internal one. With two touches, 0 and 1
// pass the first test and 2 raises.
void Input_INTERNAL_CALL_GetTouch(int32_t index, NuvraEngine::Touch& value)
{
    if (index < 0 || index >= GetTouchCount())
        RaiseArgumentException("Index out of bounds.");
    // The reader writes into a local record, so the caller's value stays untouched if reading
    // fails.
    Touch record;
    if (!s_TouchRecordReader(index, record))
        RaiseNuvraException("Internal error.");
    // A plain byte copy, allowed by the size check at the top of the file. The cast to a void
    // pointer shows that overwriting the raw bytes is intended.
    std::memcpy(static_cast<void*>(&value), &record, sizeof(record));
}

bool Input_get_touchSupported()
{
    return GetTouchScreenPresent();
}

bool Input_get_multiTouchEnabled()
{
    return GetMultipleTouchEnabled();
}

void Input_set_multiTouchEnabled(bool value)
{
    SetMultipleTouchEnabled(value);
}

void Input_set_imeCompositionMode(NuvraEngine::IMECompositionMode mode)
{
    // The mode crosses as its number, so the managed enum and the input manager have to agree on
    // the values.
    if (InputManager* input = GetInputManagerPtr())
        input->SetIMECompositionMode(static_cast<int32_t>(mode));
}

System::String* Input_get_compositionString()
{
    const InputManager* input = GetInputManagerPtr();
    return NewManagedString(input != nullptr ? input->GetCompositionString() : EngineString());
}

void Input_INTERNAL_set_compositionCursorPos(NuvraEngine::Vector2& value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetCompositionCursorPosition(value.x, value.y);
}
} // namespace

// Answers the reader that was in use so that a caller can put it back: keep the result of the
// first call and pass it to a second one when done. The reader is one static shared by all touch
// calls, with no lock around it.
TouchRecordReader SetTouchRecordReader(TouchRecordReader reader)
{
    TouchRecordReader previous = s_TouchRecordReader;
    s_TouchRecordReader = reader != nullptr ? reader : &GetTouchRecord;
    return previous;
}

// Calls with INTERNAL in their name pass their struct by reference: the getters and GetTouch fill
// it, and the composition cursor setter reads it. The others pass plain values and managed
// references.
void RegisterInputBindings()
{
    RegisterInternalCall("NuvraEngine.Input::GetKeyInt", &Input_GetKeyInt);
    RegisterInternalCall("NuvraEngine.Input::GetKeyDownInt", &Input_GetKeyDownInt);
    RegisterInternalCall("NuvraEngine.Input::GetKeyUpInt", &Input_GetKeyUpInt);
    RegisterInternalCall("NuvraEngine.Input::GetMouseButton", &Input_GetMouseButton);
    RegisterInternalCall("NuvraEngine.Input::GetMouseButtonDown", &Input_GetMouseButtonDown);
    RegisterInternalCall("NuvraEngine.Input::GetMouseButtonUp", &Input_GetMouseButtonUp);
    RegisterInternalCall("NuvraEngine.Input::GetAxis", &Input_GetAxis);
    RegisterInternalCall("NuvraEngine.Input::GetAxisRaw", &Input_GetAxisRaw);
    RegisterInternalCall("NuvraEngine.Input::GetButton", &Input_GetButton);
    RegisterInternalCall("NuvraEngine.Input::GetJoystickNames", &Input_GetJoystickNames);
    RegisterInternalCall("NuvraEngine.Input::INTERNAL_get_mousePosition", &Input_INTERNAL_get_mousePosition);
    RegisterInternalCall("NuvraEngine.Input::get_simulateMouseWithTouches", &Input_get_simulateMouseWithTouches);
    RegisterInternalCall("NuvraEngine.Input::set_simulateMouseWithTouches", &Input_set_simulateMouseWithTouches);
    RegisterInternalCall("NuvraEngine.Input::get_inputString", &Input_get_inputString);
    RegisterInternalCall("NuvraEngine.Input::INTERNAL_get_acceleration", &Input_INTERNAL_get_acceleration);
    RegisterInternalCall("NuvraEngine.Input::get_touchCount", &Input_get_touchCount);
    RegisterInternalCall("NuvraEngine.Input::INTERNAL_CALL_GetTouch", &Input_INTERNAL_CALL_GetTouch);
    RegisterInternalCall("NuvraEngine.Input::get_touchSupported", &Input_get_touchSupported);
    RegisterInternalCall("NuvraEngine.Input::get_multiTouchEnabled", &Input_get_multiTouchEnabled);
    RegisterInternalCall("NuvraEngine.Input::set_multiTouchEnabled", &Input_set_multiTouchEnabled);
    RegisterInternalCall("NuvraEngine.Input::set_imeCompositionMode", &Input_set_imeCompositionMode);
    RegisterInternalCall("NuvraEngine.Input::get_compositionString", &Input_get_compositionString);
    RegisterInternalCall("NuvraEngine.Input::INTERNAL_set_compositionCursorPos",
                         &Input_INTERNAL_set_compositionCursorPos);
}
} // namespace Nuvra
