// Native bodies of NuvraEngine.Cursor: both hand their value to the screen
// manager, whose cursor operations decide what the platform does with it.
// Dropped while no screen manager exists.

#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Platform/Cursor.h"

namespace Nuvra
{
namespace
{
void Cursor_set_visible(bool visible)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorVisible(visible);
}

void Cursor_set_lockState(NuvraEngine::CursorLockMode mode)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetCursorLockMode(static_cast<int32_t>(mode));
}
} // namespace

void RegisterCursorBindings()
{
    RegisterInternalCall("NuvraEngine.Cursor::set_visible", &Cursor_set_visible);
    RegisterInternalCall("NuvraEngine.Cursor::set_lockState", &Cursor_set_lockState);
}
} // namespace Nuvra
