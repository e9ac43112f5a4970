#pragma once
// NuvraEngine.VR.VRSettings: whether virtual reality is enabled, as the
// engine's current VR device reports it (false with the null device, which
// a player without a headset runs).
//
//   if (VR::VRSettings::get_enabled()) ...

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace NuvraEngine::VR
{
class VRSettings : public System::Object
{
    VORPEX_CLASS(VRSettings, System::Object)
    static bool get_enabled();
};
VORPEX_MANAGED_NAME(VRSettings, "NuvraEngine.VR.VRSettings")
} // namespace NuvraEngine::VR
