// Native body of NuvraEngine.GUISettings: the platform's cursor flash speed.

#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
// Seconds per blink of the text cursor on this platform.
constexpr float kPlatformCursorFlashSpeed = 2.0f;

float GUISettings_Internal_GetCursorFlashSpeed()
{
    return kPlatformCursorFlashSpeed;
}
} // namespace

void RegisterGUISettingsBindings()
{
    RegisterInternalCall("NuvraEngine.GUISettings::Internal_GetCursorFlashSpeed",
                         &GUISettings_Internal_GetCursorFlashSpeed);
}
} // namespace Nuvra
