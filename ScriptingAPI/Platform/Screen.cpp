/*
 * Passes the screen queries and requests of scripts to the engine, and gives Resolution its text
 * form and managed layout. Screen keeps no state here: a getter asks the engine anew on each call,
 * and a setter hands its arguments on unchecked. Resolution values cross the native boundary as
 * raw bytes, so the struct's layout is part of the contract.
 */
#include "ScriptingAPI/Platform/Screen.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"

#include <cstddef>

namespace NuvraEngine
{
// Three int32 fields take 3 x 4 = 12 bytes, with width at 0, height at 4 and refreshRate at 8.
// Adding, reordering or widening a field stops the build here instead of letting native copies put
// values in the wrong place.
static_assert(sizeof(Resolution) == 12 && offsetof(Resolution, height) == 4 && offsetof(Resolution, refreshRate) == 8,
              "native code copies resolutions as three packed int32 values");

using Nuvra::Vorpex::InternalCall;

namespace
{
// FormatBoxed takes its arguments as objects, so plain integers are boxed first. The address
// passed is that of the by-value parameter and is valid only during this call.
System::Object* BoxInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}
} // namespace

// A mode of 1280, 720 and 60 gives "1280 x 720 @ 60Hz"; a default-constructed one gives "0 x 0 @
// 0Hz". Each call boxes three integers, so avoid it in code that runs every frame.
System::String* Resolution::ToString() const
{
    return FormatBoxed("{0} x {1} @ {2}Hz", {BoxInt(width), BoxInt(height), BoxInt(refreshRate)});
}

System::ArrayOf<Resolution>* Screen::get_resolutions()
{
    return InternalCall<"NuvraEngine.Screen::get_resolutions", System::ArrayOf<Resolution>*()>::Invoke();
}

// The struct comes back by value through the internal call, which is where the layout asserted
// above matters.
Resolution Screen::get_currentResolution()
{
    return InternalCall<"NuvraEngine.Screen::get_currentResolution", Resolution()>::Invoke();
}

// Sizes and rate are not clamped or compared with get_resolutions here.
void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate)
{
    InternalCall<"NuvraEngine.Screen::SetResolution", void(int32_t, int32_t, bool, int32_t)>::Invoke(
        width, height, fullscreen, preferredRefreshRate);
}

int32_t Screen::get_width() { return InternalCall<"NuvraEngine.Screen::get_width", int32_t()>::Invoke(); }
int32_t Screen::get_height() { return InternalCall<"NuvraEngine.Screen::get_height", int32_t()>::Invoke(); }
float Screen::get_dpi() { return InternalCall<"NuvraEngine.Screen::get_dpi", float()>::Invoke(); }
bool Screen::get_fullScreen() { return InternalCall<"NuvraEngine.Screen::get_fullScreen", bool()>::Invoke(); }

ScreenOrientation Screen::get_orientation()
{
    return InternalCall<"NuvraEngine.Screen::get_orientation", ScreenOrientation()>::Invoke();
}

// The enum travels as its int32 value, so a number cast to ScreenOrientation outside 0..5 is also
// passed on as it is.
void Screen::set_orientation(ScreenOrientation value)
{
    InternalCall<"NuvraEngine.Screen::set_orientation", void(ScreenOrientation)>::Invoke(value);
}

void Screen::set_sleepTimeout(int32_t value)
{
    InternalCall<"NuvraEngine.Screen::set_sleepTimeout", void(int32_t)>::Invoke(value);
}

// The fields are registered as private, so managed code reads and writes them through the
// registered accessors.
VORPEX_BEGIN_VALUE_TYPE(Resolution, "NuvraEngine", "Resolution", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(width, kFieldPrivate)
    VORPEX_FIELD(height, kFieldPrivate)
    VORPEX_FIELD(refreshRate, kFieldPrivate)
    VORPEX_METHOD(get_width)
    VORPEX_METHOD(set_width)
    VORPEX_METHOD(get_height)
    VORPEX_METHOD(set_height)
    VORPEX_METHOD(get_refreshRate)
    VORPEX_METHOD(set_refreshRate)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Screen, "NuvraEngine", "Screen", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_resolutions", &Self::get_resolutions, kMethodPublic)
    VORPEX_METHOD_EX("get_currentResolution", &Self::get_currentResolution, kMethodPublic)
    VORPEX_METHOD_EX("SetResolution", &Self::SetResolution, kMethodPublic)
    VORPEX_METHOD_EX("get_width", &Self::get_width, kMethodPublic)
    VORPEX_METHOD_EX("get_height", &Self::get_height, kMethodPublic)
    VORPEX_METHOD_EX("get_dpi", &Self::get_dpi, kMethodPublic)
    VORPEX_METHOD_EX("get_fullScreen", &Self::get_fullScreen, kMethodPublic)
    VORPEX_METHOD_EX("get_orientation", &Self::get_orientation, kMethodPublic)
    VORPEX_METHOD_EX("set_orientation", &Self::set_orientation, kMethodPublic)
    VORPEX_METHOD_EX("set_sleepTimeout", &Self::set_sleepTimeout, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
