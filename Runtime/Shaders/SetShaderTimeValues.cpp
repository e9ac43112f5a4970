// Part of the player library: the time values come from the time manager.
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

namespace Nuvra
{
// A negative time asks for the manager's current time, or zero when there is no manager; other
// values are used as given. The deltas come from the manager in both cases and stay zero without
// one.
void SetShaderTimeValues(float time)
{
    // The values are written into the device's built-in parameters.
    if (!HasGfxDevice())
        return;
    const TimeManager* manager = GetTimeManagerPtr();
    float delta = 0.0f, smoothDelta = 0.0f;
    if (manager != nullptr)
    {
        if (time < 0.0f)
            time = static_cast<float>(manager->GetCurrentTime());
        delta = manager->GetDeltaTime();
        smoothDelta = manager->GetSmoothDeltaTime();
    }
    else if (time < 0.0f)
        time = 0.0f;
    WriteShaderTimeValues(GetGfxDevice().GetBuiltinParamValues(), time, delta, smoothDelta, GetActiveColorSpace());
}
} // namespace Nuvra
