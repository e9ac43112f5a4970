// Native body of NuvraEngine.VR.VRSettings: the current VR device's answer.

#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
bool VRSettings_get_enabled()
{
    // The module makes its device before scripts run; without one VR is off.
    VRDevice* device = GetCurrentVRDevice();
    return device != nullptr && device->GetEnabled();
}
} // namespace

void RegisterVRSettingsBindings()
{
    RegisterInternalCall("NuvraEngine.VR.VRSettings::get_enabled", &VRSettings_get_enabled);
}
} // namespace Nuvra
