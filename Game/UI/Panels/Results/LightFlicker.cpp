/*
 * Moves a light's intensity along a curve again and again, with a random length for each period.
 * Update advances the time, NewPeriod draws the next length and Apply scales the curve by the
 * intensity the light had in Start. The random state belongs to the object, so equal seeds give
 * equal draws.
 */
#include "Game/UI/Panels/Results/LightFlicker.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;

void LightFlicker::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    basePeriod = 1.0f;
    variation = 1.0f;
    randomSeed = 1;
}

void LightFlicker::Start()
{
    if (!Obj<NuvraEngine::Light>(light))
        light = get_gameObject()->GetComponent<NuvraEngine::Light>();
    if (!Obj<NuvraEngine::Light>(light))
    {
        // Null makes Update return at its first check.
        light = nullptr;
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(kNoLightError));
        set_enabled(false);
        return;
    }
    // A zero state would stay zero for ever.
    randomState = randomSeed != 0 ? static_cast<uint32_t>(randomSeed) : 0x9E3779B9u;
    NewPeriod();
    // Starts at a random point of the period, so lights with different seeds need not pulse
    // together.
    timeInPeriod = NextRange(0.0f, currentPeriod);
    baseIntensity = light->get_intensity();
    Apply();
}

void LightFlicker::Update()
{
    if (light == nullptr)
        return;
    timeInPeriod += NuvraEngine::Time::get_deltaTime();
    if (timeInPeriod > currentPeriod)
        NewPeriod();
    Apply();
}

void LightFlicker::NewPeriod()
{
    // Subtracts the old length before a new one is drawn, keeping the overshoot: 1.1 in a period
    // of 1.0 leaves 0.1.
    timeInPeriod -= currentPeriod;
    currentPeriod = basePeriod;
    // With basePeriod 1 and variation 2, lengths fall between 0.5 and 2. A variation of 1 keeps
    // basePeriod.
    const float ratio = NextRange(1.0f, variation);
    if (NextValue() > 0.5f)
        currentPeriod /= ratio;
    else
        currentPeriod *= ratio;
}

float LightFlicker::NextValue()
{
    if (randomState == 0)
        randomState = 0x9E3779B9u;
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // The top 24 bits over 0xFFFFFF give 0 to 1, both ends included.
    return static_cast<float>(randomState >> 8) / static_cast<float>(0xFFFFFF);
}

float LightFlicker::NextRange(float min, float max)
{
    // Equal bounds use up no draw.
    if (min == max)
        return min;
    return min + (max - min) * NextValue();
}

void LightFlicker::Apply()
{
    if (!Obj<NuvraEngine::Light>(light))
        return;
    // A zero period would divide by nothing: it reads as the curve's end.
    const float along = currentPeriod > 0.0f ? NuvraEngine::Mathf::Clamp01(timeInPeriod / currentPeriod) : 1.0f;
    // Without a curve the light stays at its base intensity.
    const float shape = intensityCurve != nullptr ? intensityCurve->Evaluate(along) : 1.0f;
    light->set_intensity(shape * baseIntensity);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LightFlicker, "Game", "LightFlicker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(light, kFieldPublic)
    VORPEX_FIELD(intensityCurve, kFieldPublic)
    VORPEX_FIELD(basePeriod, kFieldPublic)
    VORPEX_FIELD(variation, kFieldPublic)
    VORPEX_FIELD(randomSeed, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
