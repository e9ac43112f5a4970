/*
 * The scene's fog settings are logged at start and again after a scripted change of colour. Both
 * lines come from LogFog, so they share one format and can be compared directly; the quality level
 * is logged once beside the first.
 */
#include "Content/Sample/Scripts/FogReporter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/QualitySettings.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
namespace
{
// The values are read back from RenderSettings at each call, so the line shows what the settings
// hold and not what a caller meant to set. Ambient light and the fog colour's alpha aren't part of
// it.
void LogFog(const char* when)
{
    using NuvraEngine::RenderSettings;
    const NuvraEngine::Color colour = RenderSettings::get_fogColor();
    char line[200];
    std::snprintf(line, sizeof(line), "RenderSettings %s: fog mode %d density %.3f from %.1f to %.1f colour (%.2f, %.2f, %.2f)",
                  when, RenderSettings::get_fogMode(), static_cast<double>(RenderSettings::get_fogDensity()),
                  static_cast<double>(RenderSettings::get_fogStartDistance()),
                  static_cast<double>(RenderSettings::get_fogEndDistance()), static_cast<double>(colour.r),
                  static_cast<double>(colour.g), static_cast<double>(colour.b));
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace

void FogReporter::Start()
{
    LogFog("at start");
    char line[80];
    std::snprintf(line, sizeof(line), "QualitySettings level %d", NuvraEngine::QualitySettings::GetQualityLevel());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void FogReporter::Update()
{
    // A tintAtFrame of zero or less turns the tint off. Otherwise equality lets it through at that
    // one frame: 120 tints at frame 120 and at no other.
    if (tintAtFrame <= 0 || NuvraEngine::Time::get_frameCount() != tintAtFrame)
        return;
    // Only the two colours change, so the mode, density and distances in the second line should
    // match the first unless something else altered them.
    NuvraEngine::RenderSettings::set_fogColor(NuvraEngine::Color(0.6f, 0.3f, 0.2f, 1.0f));
    NuvraEngine::RenderSettings::set_ambientLight(NuvraEngine::Color(0.5f, 0.45f, 0.4f, 1.0f));
    LogFog("tinted by script");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::FogReporter, "Game", "FogReporter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tintAtFrame, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
