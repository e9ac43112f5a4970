// Native bodies of NuvraEngine.Screen: the screen manager's size, density,
// orientation and resolutions, and scripts' requests to it. Before the
// manager exists (engine start-up) the getters answer zeros and an empty
// list, and requests are dropped.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstddef>
#include <vector>

namespace Nuvra
{
namespace
{
using ManagedResolution = NuvraEngine::Resolution;
// Stops the build if one record changes size or moves its height or refresh rate without the other
// following.
static_assert(sizeof(ManagedResolution) == sizeof(Resolution) &&
                  offsetof(ManagedResolution, height) == offsetof(Resolution, m_Height) &&
                  offsetof(ManagedResolution, refreshRate) == offsetof(Resolution, m_RefreshRate),
              "the managed resolution is the screen manager's record");

// Copies by field name, so it would stay right even if the two layouts differed.
ManagedResolution ToManaged(const Resolution& resolution)
{
    ManagedResolution result;
    result.width = resolution.m_Width;
    result.height = resolution.m_Height;
    result.refreshRate = resolution.m_RefreshRate;
    return result;
}

System::ArrayOf<ManagedResolution>* Screen_get_resolutions()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The list is held by value, so its length and entries cannot change between making the
    // managed array and filling it.
    const std::vector<Resolution> list = screen != nullptr ? screen->GetResolutions() : std::vector<Resolution>();
    // Made even for an empty list, so scripts can loop over the result without a null test.
    System::ArrayOf<ManagedResolution>* result = Vorpex::NewArray<ManagedResolution>(static_cast<int32_t>(list.size()));
    for (size_t index = 0; index < list.size(); ++index)
        (*result)[static_cast<int32_t>(index)] = ToManaged(list[index]);
    return result;
}

ManagedResolution Screen_get_currentResolution()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The empty parentheses matter: they build the managed record through its value form, where a
    // bare local would leave plain fields unset.
    return screen != nullptr ? ToManaged(screen->GetCurrentResolution()) : ManagedResolution();
}

void Screen_SetResolution(int32_t width, int32_t height, bool fullScreen, int32_t preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->StoreResolution(width, height, fullScreen ? 1 : 0, preferredRefreshRate);
}

int32_t Screen_get_width()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetWidth() : 0;
}

int32_t Screen_get_height()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? screen->GetHeight() : 0;
}

float Screen_get_dpi()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // Scripts that divide by the density have to allow for the 0 answered before the manager
    // exists.
    return screen != nullptr ? screen->GetDPI() : 0.0f;
}

bool Screen_get_fullScreen()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr && screen->IsFullScreen();
}

NuvraEngine::ScreenOrientation Screen_get_orientation()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // The manager's number is cast without a check, so its orientation values and those of the
    // managed enum must stay the same. Without a manager the cast is applied to 0.
    return static_cast<NuvraEngine::ScreenOrientation>(screen != nullptr ? screen->GetScreenOrientation() : 0);
}

// This files a request, while the getter reads the manager's own orientation, so scripts should
// not count on reading back at once what they set.
void Screen_set_orientation(NuvraEngine::ScreenOrientation orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestOrientation(static_cast<int32_t>(orientation));
}

// The value is passed on as it is, negative numbers included; any special meaning is left to the
// screen manager.
void Screen_set_sleepTimeout(int32_t value)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetSleepTimeout(value);
}
} // namespace

// Adding a Screen call takes a native body above and a line here, under the name the managed class
// declares.
void RegisterScreenBindings()
{
    RegisterInternalCall("NuvraEngine.Screen::get_resolutions", &Screen_get_resolutions);
    RegisterInternalCall("NuvraEngine.Screen::get_currentResolution", &Screen_get_currentResolution);
    RegisterInternalCall("NuvraEngine.Screen::SetResolution", &Screen_SetResolution);
    RegisterInternalCall("NuvraEngine.Screen::get_width", &Screen_get_width);
    RegisterInternalCall("NuvraEngine.Screen::get_height", &Screen_get_height);
    RegisterInternalCall("NuvraEngine.Screen::get_dpi", &Screen_get_dpi);
    RegisterInternalCall("NuvraEngine.Screen::get_fullScreen", &Screen_get_fullScreen);
    RegisterInternalCall("NuvraEngine.Screen::get_orientation", &Screen_get_orientation);
    RegisterInternalCall("NuvraEngine.Screen::set_orientation", &Screen_set_orientation);
    RegisterInternalCall("NuvraEngine.Screen::set_sleepTimeout", &Screen_set_sleepTimeout);
}
} // namespace Nuvra
