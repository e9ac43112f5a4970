// Native bodies of NuvraEngine.RenderSettings, each on the current render
// settings. Without a loaded scene (no render settings) the getters answer
// zero and the setters do nothing.

#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"

namespace Nuvra
{
namespace
{
using NuvraEngine::Color;

// The mode crosses to script as a plain integer; with no render settings the answer is 0, which a
// caller can't tell from a stored mode of 0.
int32_t RenderSettings_get_fogMode()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogMode() : 0;
}
// The colour comes back through the reference instead of as a return value, copied channel by
// channel because the engine's ColorRGBA and the script-side Color are separate types.
void RenderSettings_INTERNAL_get_fogColor(Color& value)
{
    const RenderSettings* settings = GetRenderSettings();
    // The fallback has zero alpha too, so value is overwritten on both paths and the caller's
    // earlier contents never survive.
    const ColorRGBA color = settings != nullptr ? settings->GetFogColor() : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    value = Color(color.r, color.g, color.b, color.a);
}
// Here value is input only: it is read and left unchanged, although the reference isn't const.
void RenderSettings_INTERNAL_set_fogColor(Color& value)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetFogColor(ColorRGBA(value.r, value.g, value.b, value.a));
}
float RenderSettings_get_fogDensity()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogDensity() : 0.0f;
}
// The script-side start and end distances map to the settings' linear fog start and end.
float RenderSettings_get_fogStartDistance()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetLinearFogStart() : 0.0f;
}
float RenderSettings_get_fogEndDistance()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetLinearFogEnd() : 0.0f;
}
// Script's single ambient light sets just the ambient sky colour; this call touches no other
// ambient value.
void RenderSettings_INTERNAL_set_ambientLight(Color& value)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetAmbientSkyColor(ColorRGBA(value.r, value.g, value.b, value.a));
}
} // namespace

// The functions above have internal linkage, so these registrations are how code outside reaches
// them. Each name must stay paired with the function of the matching signature.
void RegisterRenderSettingsBindings()
{
    RegisterInternalCall("NuvraEngine.RenderSettings::get_fogMode", &RenderSettings_get_fogMode);
    RegisterInternalCall("NuvraEngine.RenderSettings::INTERNAL_get_fogColor", &RenderSettings_INTERNAL_get_fogColor);
    RegisterInternalCall("NuvraEngine.RenderSettings::INTERNAL_set_fogColor", &RenderSettings_INTERNAL_set_fogColor);
    RegisterInternalCall("NuvraEngine.RenderSettings::get_fogDensity", &RenderSettings_get_fogDensity);
    RegisterInternalCall("NuvraEngine.RenderSettings::get_fogStartDistance", &RenderSettings_get_fogStartDistance);
    RegisterInternalCall("NuvraEngine.RenderSettings::get_fogEndDistance", &RenderSettings_get_fogEndDistance);
    RegisterInternalCall("NuvraEngine.RenderSettings::INTERNAL_set_ambientLight",
                         &RenderSettings_INTERNAL_set_ambientLight);
}
} // namespace Nuvra
