#pragma once
// NuvraEngine.Screen and NuvraEngine.Resolution: the screen as scripts read
// it (size, density, orientation, the resolutions on offer) and what they
// may ask of it. Every Screen member is an internal call answered by the
// screen manager; requests take effect when the shell next adapts its
// surface or orientation.
//
//   int32_t w = Screen::get_width();
//   Screen::SetResolution(1280, 720, true, 60);   // from the next frame
//   Screen::set_sleepTimeout(-1);                  // never sleep while playing
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
// A screen mode: 12 bytes, copied to and from native code as they are.
struct Resolution
{
    VORPEX_VALUE_TYPE(Resolution)

    int32_t width;
    int32_t height;
    int32_t refreshRate;

    constexpr Resolution() : width(0), height(0), refreshRate(0) {}

    int32_t get_width() const { return width; }
    void set_width(int32_t value) { width = value; }
    int32_t get_height() const { return height; }
    void set_height(int32_t value) { height = value; }
    int32_t get_refreshRate() const { return refreshRate; }
    void set_refreshRate(int32_t value) { refreshRate = value; }
    // "<width> x <height> @ <refreshRate>Hz"
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Resolution, "NuvraEngine.Resolution")

// 1 portrait, 2 upside down, 3 landscape left, 4 landscape right; 5 asks
// for automatic rotation.
enum class ScreenOrientation : int32_t
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5,
};
VORPEX_ENUM(ScreenOrientation, "NuvraEngine", "ScreenOrientation", kEngineImageName)
VORPEX_MANAGED_NAME(ScreenOrientation, "NuvraEngine.ScreenOrientation")

class Screen : public System::Object
{
    VORPEX_CLASS(Screen, System::Object)

    // Never null; empty when the platform offers no list (this one).
    static System::ArrayOf<Resolution>* get_resolutions();
    // The screen size with the platform's refresh rate (60 here).
    static Resolution get_currentResolution();
    static void SetResolution(int32_t width, int32_t height, bool fullscreen, int32_t preferredRefreshRate);
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
    static bool get_fullScreen();
    static ScreenOrientation get_orientation();
    // 5 keeps the current orientation as the effective one.
    static void set_orientation(ScreenOrientation value);
    // -1 disables the idle timer; any other value enables it again.
    static void set_sleepTimeout(int32_t value);
};
VORPEX_MANAGED_NAME(Screen, "NuvraEngine.Screen")
} // namespace NuvraEngine
