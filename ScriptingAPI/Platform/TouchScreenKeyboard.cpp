/*
 * Creates on-screen keyboard objects for scripts and passes their work on to the platform's
 * internal calls. The short Open fills in defaults and calls the long one, which replaces a null
 * placeholder and calls New; New packs the options into a fixed layout and hands them over with
 * the texts. The accessors keep no state here: each forwards to an internal call identified by its
 * full name. Finalize releases through Destroy, and the tables at the end describe the options
 * struct and the class.
 */
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"

#include <cstddef>

namespace NuvraEngine
{
using Arguments = TouchScreenKeyboard_InternalConstructorHelperArguments;
// Five 4-byte values make 20 bytes, at offsets 0, 4, 8, 12 and 16. A reordered, widened or added
// field stops the build here instead of shifting what native code reads.
static_assert(sizeof(Arguments) == 20 && offsetof(Arguments, autocorrection) == 4 &&
                  offsetof(Arguments, multiline) == 8 && offsetof(Arguments, secure) == 12 &&
                  offsetof(Arguments, alert) == 16,
              "native code reads the keyboard options in place");

using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

TouchScreenKeyboard* TouchScreenKeyboard::New(System::String* text, TouchScreenKeyboardType keyboardType,
                                              bool autocorrection, bool multiline, bool secure, bool alert,
                                              System::String* textPlaceholder)
{
    // The sign check below comes before the internal call, so a rejected type asks for no native
    // keyboard, although the object has been allocated by then.
    TouchScreenKeyboard* keyboard =
        static_cast<TouchScreenKeyboard*>(Nuvra::Vorpex::AllocateObjectOrRaise(TouchScreenKeyboard::VorpexClass()));
    keyboard->System::Object::ManagedConstructor();
    // The type goes to the platform as an unsigned value: a negative one
    // does not convert.
    if (static_cast<int32_t>(keyboardType) < 0)
        Nuvra::Vorpex::RaiseOverflowException();
    Arguments arguments;
    // The sign has been tested, so the cast keeps the number: NumberPad stays 4, whereas -1 would
    // have become 4294967295.
    arguments.keyboardType = static_cast<uint32_t>(keyboardType);
    arguments.autocorrection = autocorrection ? 1u : 0u;
    arguments.multiline = multiline ? 1u : 0u;
    arguments.secure = secure ? 1u : 0u;
    arguments.alert = alert ? 1u : 0u;
    // The options are a local passed by reference, so they are valid only until this call returns.
    keyboard->TouchScreenKeyboard_InternalConstructorHelper(arguments, text, textPlaceholder);
    return keyboard;
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure, bool alert,
                                               System::String* textPlaceholder)
{
    // Only the placeholder is replaced; a null text goes on unchanged. A direct call to New skips
    // this step and passes its placeholder as given.
    if (textPlaceholder == nullptr)
        textPlaceholder = Nuvra::Vorpex::NewString("");
    return New(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
}

TouchScreenKeyboard* TouchScreenKeyboard::Open(System::String* text, TouchScreenKeyboardType keyboardType,
                                               bool autocorrection, bool multiline, bool secure)
{
    // Giving all seven arguments selects the overload above, which turns the null placeholder into
    // an empty string.
    return Open(text, keyboardType, autocorrection, multiline, secure, false, nullptr);
}

bool TouchScreenKeyboard::get_isSupported()
{
    // The platform is compared by number and the listed cases share one answer: 11 gives true, 7
    // gives false. A further touch platform needs its own case, or it falls to the default.
    switch (static_cast<int32_t>(Application::get_platform()))
    {
    case 8:
    case 11:
    case 21:
    case 22:
    case 23:
    case 26:
    case 30:
    case 31:
        return true;
    default:
        return false;
    }
}

void TouchScreenKeyboard::Finalize()
{
    // The root finaliser does nothing, so an exception from Destroy leaves
    // as it came.
    Destroy();
}

void TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper(Arguments& arguments, System::String* text,
                                                                        System::String* textPlaceholder)
{
    InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                         void(TouchScreenKeyboard*, Arguments&, System::String*, System::String*)>::Invoke(
        this, arguments, text, textPlaceholder);
}

void TouchScreenKeyboard::Destroy()
{
    // This code neither reads nor clears m_NativeHandle; the callee receives the object itself.
    // Both scripts and Finalize come through here.
    InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::Destroy", void(TouchScreenKeyboard*)>::Invoke(this);
}

System::String* TouchScreenKeyboard::get_text()
{
    return InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_text",
                                System::String*(TouchScreenKeyboard*)>::Invoke(this);
}

void TouchScreenKeyboard::set_text(System::String* value)
{
    InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::set_text",
                         void(TouchScreenKeyboard*, System::String*)>::Invoke(this, value);
}

void TouchScreenKeyboard::set_hideInput(bool value)
{
    // The plain InternalCall form is used because the method is static: no object is passed, so
    // the setting belongs to no single keyboard.
    InternalCall<"NuvraEngine.TouchScreenKeyboard::set_hideInput", void(bool)>::Invoke(value);
}

bool TouchScreenKeyboard::get_active()
{
    // Nothing is cached, so each read asks again and two reads may differ; keep the answer in a
    // local when it must stay the same.
    return InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_active", bool(TouchScreenKeyboard*)>::Invoke(
        this);
}

void TouchScreenKeyboard::set_active(bool value)
{
    InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::set_active", void(TouchScreenKeyboard*, bool)>::Invoke(
        this, value);
}

bool TouchScreenKeyboard::get_done()
{
    return InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_done", bool(TouchScreenKeyboard*)>::Invoke(
        this);
}

bool TouchScreenKeyboard::get_wasCanceled()
{
    return InstanceInternalCall<"NuvraEngine.TouchScreenKeyboard::get_wasCanceled",
                                bool(TouchScreenKeyboard*)>::Invoke(this);
}

VORPEX_BEGIN_VALUE_TYPE(TouchScreenKeyboard_InternalConstructorHelperArguments, "NuvraEngine",
                        "TouchScreenKeyboard_InternalConstructorHelperArguments", kEngineImageName,
                        kTypeAttributeSealed)
    VORPEX_FIELD(keyboardType, kFieldPublic)
    VORPEX_FIELD(autocorrection, kFieldPublic)
    VORPEX_FIELD(multiline, kFieldPublic)
    VORPEX_FIELD(secure, kFieldPublic)
    VORPEX_FIELD(alert, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TouchScreenKeyboard, "NuvraEngine", "TouchScreenKeyboard", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("get_isSupported", &Self::get_isSupported, kMethodPublic)
    VORPEX_METHOD(Destroy)
    VORPEX_METHOD(get_text)
    VORPEX_METHOD(set_text)
    VORPEX_METHOD_EX("set_hideInput", &Self::set_hideInput, kMethodPublic)
    VORPEX_METHOD(get_active)
    VORPEX_METHOD(set_active)
    VORPEX_METHOD(get_done)
    VORPEX_METHOD(get_wasCanceled)
VORPEX_END_CLASS()
} // namespace NuvraEngine
