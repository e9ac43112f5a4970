/*
 * Passes fog and ambient light between scripts and the engine, holding no state of its own.
 * Numbers come back directly as the return value of an internal call. Colours travel by reference
 * instead: the public accessors own a local Color and lend it to the matching INTERNAL_ function,
 * which makes the call.
 */
#include "ScriptingAPI/Lighting/RenderSettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

int32_t RenderSettings::get_fogMode()
{
    return InternalCall<"NuvraEngine.RenderSettings::get_fogMode", int32_t()>::Invoke();
}
Color RenderSettings::get_fogColor()
{
    // Starts as (0, 0, 0, 0) and is filled in place by the internal call.
    Color value;
    INTERNAL_get_fogColor(value);
    return value;
}
// The by-value parameter gives the Color& call a variable to bind to, so temporaries are accepted
// and the caller's own colour is out of the call's reach.
void RenderSettings::set_fogColor(Color value) { INTERNAL_set_fogColor(value); }
float RenderSettings::get_fogDensity()
{
    return InternalCall<"NuvraEngine.RenderSettings::get_fogDensity", float()>::Invoke();
}
float RenderSettings::get_fogStartDistance()
{
    return InternalCall<"NuvraEngine.RenderSettings::get_fogStartDistance", float()>::Invoke();
}
float RenderSettings::get_fogEndDistance()
{
    return InternalCall<"NuvraEngine.RenderSettings::get_fogEndDistance", float()>::Invoke();
}
void RenderSettings::set_ambientLight(Color value) { INTERNAL_set_ambientLight(value); }
void RenderSettings::INTERNAL_get_fogColor(Color& value)
{
    InternalCall<"NuvraEngine.RenderSettings::INTERNAL_get_fogColor", void(Color&)>::Invoke(value);
}
void RenderSettings::INTERNAL_set_fogColor(Color& value)
{
    InternalCall<"NuvraEngine.RenderSettings::INTERNAL_set_fogColor", void(Color&)>::Invoke(value);
}
void RenderSettings::INTERNAL_set_ambientLight(Color& value)
{
    InternalCall<"NuvraEngine.RenderSettings::INTERNAL_set_ambientLight", void(Color&)>::Invoke(value);
}

// Lists the four numeric getters; the colour accessors and their INTERNAL_ counterparts are not in
// this table.
VORPEX_BEGIN_CLASS(RenderSettings, "NuvraEngine", "RenderSettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_fogMode", &Self::get_fogMode, kMethodPublic)
    VORPEX_METHOD_EX("get_fogDensity", &Self::get_fogDensity, kMethodPublic)
    VORPEX_METHOD_EX("get_fogStartDistance", &Self::get_fogStartDistance, kMethodPublic)
    VORPEX_METHOD_EX("get_fogEndDistance", &Self::get_fogEndDistance, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
