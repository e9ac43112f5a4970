#pragma once
// NuvraEngine.TouchScreenKeyboard: the platform's on-screen keyboard as a
// script opens and drives it. Each object owns a native keyboard request
// from construction until Destroy or its finaliser (on the main thread);
// the platform has a single keyboard, which every object with a request
// reads and drives. Without a request the getters answer "" or false and
// the setters do nothing.
//
//   TouchScreenKeyboard* keyboard = TouchScreenKeyboard::Open(NewString("name"));
//   ...
//   if (keyboard->get_done()) name = keyboard->get_text();
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
// Passed to the platform as its keyboard type of the same number.
enum class TouchScreenKeyboardType : int32_t
{
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
};
VORPEX_ENUM(TouchScreenKeyboardType, "NuvraEngine", "TouchScreenKeyboardType", kEngineImageName)
VORPEX_MANAGED_NAME(TouchScreenKeyboardType, "NuvraEngine.TouchScreenKeyboardType")

// The constructor's options as native code reads them in place: five
// unsigned 32-bit values, the flags as 0 or 1.
struct TouchScreenKeyboard_InternalConstructorHelperArguments
{
    VORPEX_VALUE_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments)

    uint32_t keyboardType;
    uint32_t autocorrection;
    uint32_t multiline;
    uint32_t secure;
    uint32_t alert;

    constexpr TouchScreenKeyboard_InternalConstructorHelperArguments()
        : keyboardType(0), autocorrection(0), multiline(0), secure(0), alert(0)
    {
    }
};
VORPEX_MANAGED_NAME(TouchScreenKeyboard_InternalConstructorHelperArguments,
                    "NuvraEngine.TouchScreenKeyboard_InternalConstructorHelperArguments")

class TouchScreenKeyboard : public System::Object
{
    VORPEX_CLASS(TouchScreenKeyboard, System::Object)

    // Opens the platform keyboard (shown from the next repaint). A
    // negative keyboard type raises OverflowException.
    static TouchScreenKeyboard* New(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                    bool multiline, bool secure, bool alert, System::String* textPlaceholder);
    static TouchScreenKeyboard* Open(System::String* text,
                                     TouchScreenKeyboardType keyboardType = TouchScreenKeyboardType::Default,
                                     bool autocorrection = true, bool multiline = false, bool secure = false,
                                     bool alert = false, System::String* textPlaceholder = nullptr);
    static TouchScreenKeyboard* Open(System::String* text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                     bool multiline, bool secure);
    // True on the touch platforms (8, 11, 21, 22, 23, 26, 30, 31): here always.
    static bool get_isSupported();
    // Destroy, then the base finaliser even when Destroy failed.
    void Finalize();

    // --- Internal calls ---------------------------------------------------
    void TouchScreenKeyboard_InternalConstructorHelper(TouchScreenKeyboard_InternalConstructorHelperArguments& arguments,
                                                       System::String* text, System::String* textPlaceholder);
    // Frees the request; the platform keyboard stays open.
    void Destroy();
    System::String* get_text();
    void set_text(System::String* value);
    // Hides or shows the platform's text field above the keyboard, whether
    // or not a keyboard is open.
    static void set_hideInput(bool value);
    bool get_active();
    void set_active(bool value);
    bool get_done();
    bool get_wasCanceled();

    // The native keyboard request, or null.
    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(TouchScreenKeyboard, "NuvraEngine.TouchScreenKeyboard")
} // namespace NuvraEngine
