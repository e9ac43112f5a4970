/*
 * Forwards the Light component's properties to the native light and registers the lighting types.
 * Each accessor goes through one macro that builds the internal call's name from the method's;
 * colours take an extra step through a reference. Values are passed on as given, with no clamping
 * or caching here.
 */
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Lighting/Projector.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
} // namespace

// The name is stringised and joined to the class prefix, so it must match the engine's spelling.
// Commas inside a signature's parentheses do not split the macro's arguments. __VA_OPT__ adds a
// comma only when a value follows: a getter becomes Invoke(this), a setter Invoke(this, value).
#define NUVRA_LIGHT_CALL(Name, Signature, ...)                                                                  \
    InstanceInternalCall<"NuvraEngine.Light::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void Light::set_type(LightType value) { NUVRA_LIGHT_CALL(set_type, void(Light*, LightType), value); }
Color Light::get_color()
{
    Color value;
    INTERNAL_get_color(value);
    return value;
}
// The by-value parameter gives the reference something to bind to, so callers can pass a temporary
// such as Color(1.0f, 0.5f, 0.25f).
void Light::set_color(Color value) { INTERNAL_set_color(value); }
float Light::get_intensity() { return NUVRA_LIGHT_CALL(get_intensity, float(Light*)); }
void Light::set_intensity(float value) { NUVRA_LIGHT_CALL(set_intensity, void(Light*, float), value); }
void Light::set_shadows(LightShadows value) { NUVRA_LIGHT_CALL(set_shadows, void(Light*, LightShadows), value); }
void Light::set_shadowStrength(float value) { NUVRA_LIGHT_CALL(set_shadowStrength, void(Light*, float), value); }
void Light::set_shadowBias(float value) { NUVRA_LIGHT_CALL(set_shadowBias, void(Light*, float), value); }
void Light::set_range(float value) { NUVRA_LIGHT_CALL(set_range, void(Light*, float), value); }
void Light::set_spotAngle(float value) { NUVRA_LIGHT_CALL(set_spotAngle, void(Light*, float), value); }
float Light::get_cookieSize() { return NUVRA_LIGHT_CALL(get_cookieSize, float(Light*)); }
void Light::set_cookieSize(float value) { NUVRA_LIGHT_CALL(set_cookieSize, void(Light*, float), value); }
void Light::set_renderMode(LightRenderMode value)
{
    NUVRA_LIGHT_CALL(set_renderMode, void(Light*, LightRenderMode), value);
}
void Light::INTERNAL_get_color(Color& value) { NUVRA_LIGHT_CALL(INTERNAL_get_color, void(Light*, Color&), value); }
void Light::INTERNAL_set_color(Color& value) { NUVRA_LIGHT_CALL(INTERNAL_set_color, void(Light*, Color&), value); }

#undef NUVRA_LIGHT_CALL

VORPEX_BEGIN_CLASS(Light, "NuvraEngine", "Light", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_intensity)
    VORPEX_METHOD(set_intensity)
VORPEX_END_CLASS()

void RegisterLightingApiClasses()
{
    // Also covers lighting types defined elsewhere. Enums cannot have a VorpexClass member, so
    // theirs are reached through ClassOf.
    Light::VorpexClass();
    Projector::VorpexClass();
    RenderSettings::VorpexClass();
    RegisterLightmapApiClasses();
    Nuvra::Vorpex::ClassOf<LightType>();
    Nuvra::Vorpex::ClassOf<LightShadows>();
    Nuvra::Vorpex::ClassOf<LightRenderMode>();
}
} // namespace NuvraEngine
