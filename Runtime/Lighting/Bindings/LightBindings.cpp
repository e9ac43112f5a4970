// Native bodies of NuvraEngine.Light. Each fetches the native light first:
// a null or destroyed receiver raises NullReferenceException with an empty
// message before anything runs. Out-of-range enumeration values raise
// ArgumentException and leave the light unchanged.

#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Lighting/Light.h"

namespace Nuvra
{
namespace
{
using ManagedLight = NuvraEngine::Light;
using NuvraEngine::Color;

// Compares sizes only. The colour bindings below copy r, g, b and a one by one, so they do not
// rely on both types having the same member order.
static_assert(sizeof(Color) == sizeof(ColorRGBA));

Light& Native(ManagedLight* self)
{
    return NativeReceiver<Light>(self);
}

void Light_set_type(ManagedLight* self, NuvraEngine::LightType value)
{
    Native(self).SetType(static_cast<int32_t>(value));
}
// The colour goes back through the reference as four copied components, so later changes to the
// light do not reach the script's value.
void Light_INTERNAL_get_color(ManagedLight* self, Color& value)
{
    const ColorRGBA& color = Native(self).GetColor();
    value = Color(color.r, color.g, color.b, color.a);
}
void Light_INTERNAL_set_color(ManagedLight* self, Color& value)
{
    Native(self).SetColor(ColorRGBA(value.r, value.g, value.b, value.a));
}
float Light_get_intensity(ManagedLight* self) { return Native(self).GetIntensity(); }
void Light_set_intensity(ManagedLight* self, float value) { Native(self).SetIntensity(value); }
// The light is fetched before the value is looked at, so a null receiver with a bad value raises
// NullReferenceException, not ArgumentException.
void Light_set_shadows(ManagedLight* self, NuvraEngine::LightShadows value)
{
    Light& light = Native(self);
    const int32_t shadows = static_cast<int32_t>(value);
    // A script can cast any integer to the enumeration, so the number itself is tested. The raise
    // does not return, which keeps SetShadows from seeing a bad value.
    if (shadows < kShadowsNone || shadows > kShadowsSoft)
        RaiseArgumentException("Invalid value for shadows");
    light.SetShadows(shadows);
}
void Light_set_shadowStrength(ManagedLight* self, float value) { Native(self).SetShadowStrength(value); }
void Light_set_shadowBias(ManagedLight* self, float value) { Native(self).SetShadowBias(value); }
void Light_set_range(ManagedLight* self, float value) { Native(self).SetRange(value); }
void Light_set_spotAngle(ManagedLight* self, float value) { Native(self).SetSpotAngle(value); }
float Light_get_cookieSize(ManagedLight* self) { return Native(self).GetCookieSize(); }
void Light_set_cookieSize(ManagedLight* self, float value) { Native(self).SetCookieSize(value); }
void Light_set_renderMode(ManagedLight* self, NuvraEngine::LightRenderMode value)
{
    Light& light = Native(self);
    // Negative modes are refused too: the culling and the per-object lights
    // only know 0 to 2.
    const int32_t mode = static_cast<int32_t>(value);
    // With modes 0 to 2, a value of -1 fails the first test and 3 the second; either way the light
    // keeps its mode.
    if (mode < kLightRenderAuto || mode > kLightRenderNotImportant)
        RaiseArgumentException("Invalid value for renderMode");
    light.SetRenderMode(mode);
}

bool s_Installed = false;
} // namespace

// Each line ties a managed method, named as text, to its native body. A misspelt name still
// compiles, and the body's parameters have to follow the managed declaration: the receiver first,
// then the arguments.
void RegisterLightBindings()
{
    RegisterInternalCall("NuvraEngine.Light::set_type", &Light_set_type);
    RegisterInternalCall("NuvraEngine.Light::INTERNAL_get_color", &Light_INTERNAL_get_color);
    RegisterInternalCall("NuvraEngine.Light::INTERNAL_set_color", &Light_INTERNAL_set_color);
    RegisterInternalCall("NuvraEngine.Light::get_intensity", &Light_get_intensity);
    RegisterInternalCall("NuvraEngine.Light::set_intensity", &Light_set_intensity);
    RegisterInternalCall("NuvraEngine.Light::set_shadows", &Light_set_shadows);
    RegisterInternalCall("NuvraEngine.Light::set_shadowStrength", &Light_set_shadowStrength);
    RegisterInternalCall("NuvraEngine.Light::set_shadowBias", &Light_set_shadowBias);
    RegisterInternalCall("NuvraEngine.Light::set_range", &Light_set_range);
    RegisterInternalCall("NuvraEngine.Light::set_spotAngle", &Light_set_spotAngle);
    RegisterInternalCall("NuvraEngine.Light::get_cookieSize", &Light_get_cookieSize);
    RegisterInternalCall("NuvraEngine.Light::set_cookieSize", &Light_set_cookieSize);
    RegisterInternalCall("NuvraEngine.Light::set_renderMode", &Light_set_renderMode);
}

// Only puts four registrars on the bridge's list; the names are registered when those functions
// are run. A further group of lighting natives needs its own line here.
void InstallLightingBindings()
{
    // The flag is never cleared, so a repeated call cannot put the same registrars on the list
    // twice.
    if (s_Installed)
        return;
    AddInternalCallRegistrar(&RegisterLightBindings);
    AddInternalCallRegistrar(&RegisterRenderSettingsBindings);
    AddInternalCallRegistrar(&RegisterProjectorBindings);
    AddInternalCallRegistrar(&RegisterLightmapSettingsBindings);
    s_Installed = true;
}
} // namespace Nuvra
