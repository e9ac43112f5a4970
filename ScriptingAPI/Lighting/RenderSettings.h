#pragma once
// NuvraEngine.RenderSettings: the active scene's fog and ambient light as
// scripts see them. Every member is an internal call on the current render
// settings; setting the fog colour or the ambient light re-applies the
// shader state at once.
//
//   RenderSettings::set_fogColor(Color(0.2f, 0.25f, 0.3f, 1.0f));
//   RenderSettings::set_ambientLight(Color(0.5f, 0.5f, 0.6f, 1.0f));
//   float start = RenderSettings::get_fogStartDistance();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class RenderSettings : public System::Object
{
    VORPEX_CLASS(RenderSettings, System::Object)

    // 1 linear, 2 exponential, 3 exponential squared; the stored mode also
    // while fog is off.
    static int32_t get_fogMode();
    static Color get_fogColor();
    static void set_fogColor(Color value);
    static float get_fogDensity();
    static float get_fogStartDistance();
    static float get_fogEndDistance();
    static void set_ambientLight(Color value);

    // Internal calls.
    static void INTERNAL_get_fogColor(Color& value);
    static void INTERNAL_set_fogColor(Color& value);
    static void INTERNAL_set_ambientLight(Color& value);
};
VORPEX_MANAGED_NAME(RenderSettings, "NuvraEngine.RenderSettings")
} // namespace NuvraEngine
