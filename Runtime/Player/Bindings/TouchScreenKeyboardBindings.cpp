// Native bodies of NuvraEngine.TouchScreenKeyboard over the platform's one
// on-screen keyboard. Each managed keyboard owns one native request through
// its handle field; a null receiver or a null handle is a keyboard without
// a request: getters answer "" or false and setters do nothing (only
// set_hideInput, a static call, always reaches the platform).

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"

namespace Nuvra
{
namespace
{
using ManagedKeyboard = NuvraEngine::TouchScreenKeyboard;
using KeyboardArguments = NuvraEngine::TouchScreenKeyboard_InternalConstructorHelperArguments;

// Folds a null receiver and a null handle into one null request, so the callers below need no
// separate tests. The pointer is only borrowed: the managed object's handle field keeps the
// ownership.
const NativeTouchKeyboard* Request(const ManagedKeyboard* self)
{
    return self != nullptr ? static_cast<const NativeTouchKeyboard*>(self->m_NativeHandle) : nullptr;
}

// Shared by the managed Destroy and by construction. It may be called repeatedly: once the handle
// is cleared, later calls return at the first test.
void DestroyRequest(ManagedKeyboard* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        return;
    TouchScreenKeyboardDestroy(static_cast<NativeTouchKeyboard*>(self->m_NativeHandle));
    // Without this the field would keep pointing at the destroyed request, and the next getter or
    // Destroy would use it.
    self->m_NativeHandle = nullptr;
}

// The option fields arrive as numbers, and anything other than 0 counts as true. The old request
// goes before the new one is made, so the object never owns two.
void TouchScreenKeyboard_InternalConstructorHelper(ManagedKeyboard* self, KeyboardArguments& arguments,
                                                   System::String* text, System::String* placeholder)
{
    if (self == nullptr)
        return;
    // A second construction on the same object must not strand the first request.
    DestroyRequest(self);
    // The UTF-8 copies are named locals because the create call receives bare pointers into them,
    // which must stay valid until it returns.
    const EngineString textUtf8 = Vorpex::StringToUtf8(text);
    const EngineString placeholderUtf8 = Vorpex::StringToUtf8(placeholder);
    // If creation gives null, the object is simply a keyboard without a request, and the other
    // bodies treat it so.
    self->m_NativeHandle = TouchScreenKeyboardCreate(
        static_cast<int32_t>(arguments.keyboardType), arguments.autocorrection != 0, arguments.multiline != 0,
        arguments.secure != 0, arguments.alert != 0, textUtf8.c_str(), placeholderUtf8.c_str());
}

void TouchScreenKeyboard_Destroy(ManagedKeyboard* self)
{
    DestroyRequest(self);
}

System::String* TouchScreenKeyboard_get_text(ManagedKeyboard* self)
{
    const EngineString text = TouchScreenKeyboardGetText(Request(self));
    return Vorpex::NewString(text.data(), text.size());
}

// The null test comes first, so no text is converted when there is no request. The converted
// temporary lives to the end of the full call expression, which keeps its c_str pointer valid for
// the platform call.
void TouchScreenKeyboard_set_text(ManagedKeyboard* self, System::String* text)
{
    if (const NativeTouchKeyboard* request = Request(self))
        TouchScreenKeyboardSetText(request, Vorpex::StringToUtf8(text).c_str());
}

void TouchScreenKeyboard_set_hideInput(bool hidden)
{
    TouchScreenKeyboardSetHideInput(hidden);
}

bool TouchScreenKeyboard_get_active(ManagedKeyboard* self)
{
    return TouchScreenKeyboardGetActive(Request(self));
}

// Unlike set_text, this passes a null request on and leaves it to the platform function to ignore
// it.
void TouchScreenKeyboard_set_active(ManagedKeyboard* self, bool active)
{
    TouchScreenKeyboardSetActive(Request(self), active);
}

bool TouchScreenKeyboard_get_done(ManagedKeyboard* self)
{
    return TouchScreenKeyboardGetDone(Request(self));
}

bool TouchScreenKeyboard_get_wasCanceled(ManagedKeyboard* self)
{
    return TouchScreenKeyboardGetWasCanceled(Request(self));
}
} // namespace

// The constructor helper's name repeats the class after the colons because the managed method
// itself is called that; the other entries use the bare method name.
void RegisterTouchScreenKeyboardBindings()
{
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::TouchScreenKeyboard_InternalConstructorHelper",
                         &TouchScreenKeyboard_InternalConstructorHelper);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::Destroy", &TouchScreenKeyboard_Destroy);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::get_text", &TouchScreenKeyboard_get_text);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::set_text", &TouchScreenKeyboard_set_text);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::set_hideInput", &TouchScreenKeyboard_set_hideInput);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::get_active", &TouchScreenKeyboard_get_active);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::set_active", &TouchScreenKeyboard_set_active);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::get_done", &TouchScreenKeyboard_get_done);
    RegisterInternalCall("NuvraEngine.TouchScreenKeyboard::get_wasCanceled", &TouchScreenKeyboard_get_wasCanceled);
}
} // namespace Nuvra
