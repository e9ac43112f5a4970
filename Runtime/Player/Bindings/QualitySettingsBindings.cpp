// Native bodies of NuvraEngine.QualitySettings. The shadow and light values
// of a level reach lighting through the level the quality settings hold.
// Before the global managers load the level is 0 and setting it does nothing.

#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
int32_t QualitySettings_GetQualityLevel()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrentIndex() : 0;
}

void QualitySettings_SetQualityLevel(int32_t index, bool applyExpensiveChanges)
{
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->SetCurrentQuality(index, applyExpensiveChanges);
}

int32_t QualitySettings_get_activeColorSpace()
{
    // Linear only when the player asks for it and the device can do sRGB;
    // without player settings, gamma.
    return GetActiveColorSpace() == kLinearColorSpace ? kLinearColorSpace : kGammaColorSpace;
}
} // namespace

void RegisterQualitySettingsBindings()
{
    RegisterInternalCall("NuvraEngine.QualitySettings::GetQualityLevel", &QualitySettings_GetQualityLevel);
    RegisterInternalCall("NuvraEngine.QualitySettings::SetQualityLevel", &QualitySettings_SetQualityLevel);
    RegisterInternalCall("NuvraEngine.QualitySettings::get_activeColorSpace", &QualitySettings_get_activeColorSpace);
}
} // namespace Nuvra
