#pragma once
// The Light component as scripts see it: type, colour, intensity, shadows,
// range, cone, cookie size and render mode, each an internal call on the
// native light. Scripts use it to dim and recolour lights.
//
//   Light* lamp = gameObject->GetComponent<Light>();
//   lamp->set_intensity(0.5f);
//   lamp->set_color(Color(1.0f, 0.5f, 0.25f));
//
// A destroyed receiver raises NullReferenceException with an empty message.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
enum class LightType : int32_t
{
    Spot = 0,
    Directional = 1,
    Point = 2,
    Area = 3,
};
VORPEX_ENUM(LightType, "NuvraEngine", "LightType", kEngineImageName)
VORPEX_MANAGED_NAME(LightType, "NuvraEngine.LightType")

enum class LightShadows : int32_t
{
    None = 0,
    Hard = 1,
    Soft = 2,
};
VORPEX_ENUM(LightShadows, "NuvraEngine", "LightShadows", kEngineImageName)
VORPEX_MANAGED_NAME(LightShadows, "NuvraEngine.LightShadows")

enum class LightRenderMode : int32_t
{
    Auto = 0,
    Important = 1,
    NotImportant = 2,
};
VORPEX_ENUM(LightRenderMode, "NuvraEngine", "LightRenderMode", kEngineImageName)
VORPEX_MANAGED_NAME(LightRenderMode, "NuvraEngine.LightRenderMode")

class Light : public Behaviour
{
    VORPEX_CLASS(Light, Behaviour)

    void set_type(LightType value);
    Color get_color();
    void set_color(Color value);
    float get_intensity();
    void set_intensity(float value);
    void set_shadows(LightShadows value);
    void set_shadowStrength(float value);
    void set_shadowBias(float value);
    void set_range(float value);
    void set_spotAngle(float value);
    float get_cookieSize();
    void set_cookieSize(float value);
    void set_renderMode(LightRenderMode value);

    // Internal calls.
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
};
VORPEX_MANAGED_NAME(Light, "NuvraEngine.Light")

void RegisterLightingApiClasses();
} // namespace NuvraEngine
