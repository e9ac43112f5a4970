/*
 * Adds up frame time and, once the sum passes the interval, writes the next colour to the cached
 * light and flips the phase that picks it. Start has to run before Update, because it fetches the
 * light and resets the timer and phase that Update works from.
 */
#include "Game/World/Scene/BlinkingLight.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void BlinkingLight::Start()
{
    AttractorRelay::Start();
    light = GetComponent<NuvraEngine::Light>();
    timer = 0.0f;
    phase = false;
    // phase is false while colourB shows, so the first switch in Update goes to colourA.
    SetColour(colourB);
}

void BlinkingLight::Update()
{
    AttractorRelay::Update();
    timer += NuvraEngine::Time::get_deltaTime();
    if (timer <= interval)
        return;
    SetColour(phase ? colourB : colourA);
    // The overshoot is dropped: with interval 0.5 and frames of 0.2 s the switch comes at 0.6, and
    // the next period counts from zero again.
    timer = 0.0f;
    phase = !phase;
}

void BlinkingLight::SetColour(NuvraEngine::Color colour)
{
    // An object without a light still keeps the rhythm.
    if (NuvraEngine::Obj<NuvraEngine::Light>(light))
        light->set_color(colour);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::BlinkingLight, "Game", "BlinkingLight", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(colourA, kFieldPublic)
    VORPEX_FIELD(colourB, kFieldPublic)
    VORPEX_FIELD(interval, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(phase, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(light, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AttractorRelay, "Game", "AttractorRelay", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
